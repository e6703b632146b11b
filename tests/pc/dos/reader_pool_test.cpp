#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "pc/dos/reader_pool.hpp"

namespace {

using pc::dos::ReaderPool;

// Every item of every job is handed out exactly once, and each job is over when for_each returns: what an
// item wrote is there, and no thread still works on it.
TEST(ReaderPoolTest, EachItemOnceAndDoneOnReturn) {
  for (const unsigned workers : {0u, 1u, 3u, 6u}) {
    ReaderPool pool(workers);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{16}, size_t{17}, size_t{33}, size_t{5000}}) {
      std::vector<std::atomic<int>> hits(count);
      pool.for_each(count, [&](size_t i) { hits[i].fetch_add(1); });
      for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(hits[i].load(), 1) << workers << " workers, item " << i << " of " << count;
    }
  }
}

// Jobs one after another on one pool: a thread late for one job must not take items of the next, nor
// work on a job that is over. Each job writes to storage that ends with it, which the sanitizers watch.
TEST(ReaderPoolTest, JobsInARowStaySeparate) {
  ReaderPool pool(4);
  for (int job = 0; job < 300; ++job) {
    const size_t count = static_cast<size_t>(17 + (job * 37) % 400);
    std::vector<int> items(count, -1);
    pool.for_each(count, [&](size_t i) { items[i] = job; });
    for (size_t i = 0; i < count; ++i)
      ASSERT_EQ(items[i], job) << "job " << job << ", item " << i;
  }
}

TEST(ReaderPoolTest, WorkersShareTheItems) {
  ReaderPool pool(3);
  std::mutex mutex;
  std::set<std::thread::id> takers;
  pool.for_each(200, [&](size_t) {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    const std::lock_guard<std::mutex> lock(mutex);
    takers.insert(std::this_thread::get_id());
  });
  EXPECT_GT(takers.size(), 1u);
}

}  // namespace
