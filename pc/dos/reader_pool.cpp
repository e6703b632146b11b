#include "pc/dos/reader_pool.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

namespace pc::dos {

namespace {
// Items taken at a time: an item is a few system calls, so a run keeps the lock out of the way.
constexpr size_t kRun = 16;
// Beyond a handful of threads the host's own locks on the directory, not the processors, set the pace.
constexpr unsigned kMostWorkers = 6;
}  // namespace

ReaderPool::ReaderPool(unsigned workers) : workers_(workers) {}

ReaderPool::~ReaderPool() {
  cancel();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    t.join();
}

unsigned ReaderPool::default_workers() {
  const unsigned cpus = std::thread::hardware_concurrency();
  return cpus <= 1 ? 0 : std::min(kMostWorkers, cpus - 1);
}

void ReaderPool::for_each(size_t count, std::function<void(size_t)> item) {
  if (count <= kRun || workers_ == 0) {
    // One run: not worth waking anyone.
    finish();
    for (size_t i = 0; i < count; ++i)
      item(i);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  begin(lock, count, std::move(item));
  work(lock);
  end(lock);
}

void ReaderPool::start(size_t count, std::function<void(size_t)> item) {
  std::unique_lock<std::mutex> lock(mutex_);
  begin(lock, count, std::move(item));
}

void ReaderPool::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  work(lock);
  end(lock);
}

void ReaderPool::cancel() {
  std::unique_lock<std::mutex> lock(mutex_);
  job_.pending -= job_.count - job_.next;
  job_.next = job_.count;
  end(lock);
}

// A job still running is finished first. A job of one run wakes no one: it waits for finish.
void ReaderPool::begin(std::unique_lock<std::mutex>& lock, size_t count, std::function<void(size_t)> item) {
  work(lock);
  end(lock);
  job_.item = std::move(item);
  job_.count = count;
  job_.next = 0;
  job_.pending = count;
  if (count <= kRun || workers_ == 0) return;
  if (!started_) {
    started_ = true;
    try {
      for (unsigned i = 0; i < workers_; ++i)
        threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error&) {
      // The host gives no more threads: those there are, and the caller at the end, do the work.
    }
  }
  wake_.notify_all();
}

void ReaderPool::end(std::unique_lock<std::mutex>& lock) {
  done_.wait(lock, [this] { return job_.pending == 0; });
  job_ = {};
}

void ReaderPool::work(std::unique_lock<std::mutex>& lock) {
  while (job_.next < job_.count) {
    const size_t first = job_.next;
    const size_t last = std::min(job_.count, first + kRun);
    job_.next = last;
    const std::function<void(size_t)>& item = job_.item;  // stays until pending is 0
    lock.unlock();
    for (size_t i = first; i < last; ++i)
      item(i);
    lock.lock();
    job_.pending -= last - first;
  }
  if (job_.pending == 0) done_.notify_all();
}

void ReaderPool::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || job_.next < job_.count; });
    if (ending_) return;
    work(lock);
  }
}

}  // namespace pc::dos
