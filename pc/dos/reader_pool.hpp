#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pc::dos {

// A few threads that read host entries in parallel for the kernel, which owns them and joins them when it
// ends. A job is a count of items: each item is handed to exactly one thread, and the job is over once
// every item has been done, or once it is cancelled and the items being done are. What an item writes is
// its own; no two items share anything but what they only read, so the outcome never depends on which
// thread took which item. One job runs at a time.
class ReaderPool {
 public:
  // workers threads besides the caller's, started on the first job that can use them.
  explicit ReaderPool(unsigned workers);
  ~ReaderPool();
  ReaderPool(const ReaderPool&) = delete;
  ReaderPool& operator=(const ReaderPool&) = delete;

  // Calls item(i) once for every i below count, on the workers and the calling thread; returns when all
  // calls have returned.
  void for_each(size_t count, std::function<void(size_t)> item);
  // The same, begun on the workers alone while the caller goes on; finish or cancel ends it. What the items
  // read must stay as it is, and what they write untouched, until then. A job too small to be worth waking
  // a worker waits for finish, which does it on the calling thread.
  void start(size_t count, std::function<void(size_t)> item);
  // Takes the items that no worker has taken yet itself, then waits for the others: every item is done.
  void finish();
  // Hands out no more items and waits for those being done: the rest are never called.
  void cancel();

  // Threads besides the caller's worth having on this host: a few, fewer where there are fewer processors.
  static unsigned default_workers();

 private:
  struct Job {
    std::function<void(size_t)> item;
    size_t count = 0;
    size_t next = 0;     // the first item no thread has taken
    size_t pending = 0;  // items taken or waiting that are not done yet
  };
  void begin(std::unique_lock<std::mutex>& lock, size_t count, std::function<void(size_t)> item);
  void end(std::unique_lock<std::mutex>& lock);
  void serve();
  // Takes items of the job one run at a time until none is left; called and returns with the lock held.
  void work(std::unique_lock<std::mutex>& lock);

  const unsigned workers_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job has come, or the pool ends
  std::condition_variable done_;  // the job's last item is done
  Job job_;
  bool started_ = false;
  bool ending_ = false;
};

}  // namespace pc::dos
