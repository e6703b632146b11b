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
// ends. A job is a count of items: each item is handed to exactly one thread, the calling one included,
// and the call returns once every item is done. What an item writes is its own; no two items share
// anything but what they only read, so the outcome never depends on which thread took which item.
class ReaderPool {
 public:
  // workers threads besides the caller's, started on the first job that can use them.
  explicit ReaderPool(unsigned workers);
  ~ReaderPool();
  ReaderPool(const ReaderPool&) = delete;
  ReaderPool& operator=(const ReaderPool&) = delete;

  // Calls item(i) once for every i below count.
  void for_each(size_t count, const std::function<void(size_t)>& item);

  // Threads besides the caller's worth having on this host: a few, fewer where there are fewer processors.
  static unsigned default_workers();

 private:
  struct Job {
    const std::function<void(size_t)>* item = nullptr;
    size_t count = 0;
    size_t next = 0;     // the first item no thread has taken
    size_t pending = 0;  // items taken or waiting that are not done yet
  };
  void serve();
  // Takes items of the current job one run at a time until none is left; called and returns with lock held.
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
