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

// What is begun in the background is done by the workers alone until the caller asks for it.
TEST(ReaderPoolTest, TheWorkersDoTheBackgroundJob) {
  ReaderPool pool(3);
  std::mutex mutex;
  std::set<std::thread::id> takers;
  std::atomic<int> done{0};
  pool.start(200, [&](size_t) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      takers.insert(std::this_thread::get_id());
    }
    done.fetch_add(1);
  });
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (done.load() < 200 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  pool.finish();
  EXPECT_EQ(done.load(), 200);
  EXPECT_FALSE(takers.empty());
  EXPECT_EQ(takers.count(std::this_thread::get_id()), 0u);
}

// A job begun in the background is done by the workers while the caller goes on, and by the caller where
// there are none; finish leaves nothing undone.
TEST(ReaderPoolTest, BackgroundJobsFinish) {
  for (const unsigned workers : {0u, 2u}) {
    ReaderPool pool(workers);
    std::vector<std::atomic<int>> first(3000);
    std::vector<std::atomic<int>> second(500);
    pool.start(first.size(), [&](size_t i) { first[i].fetch_add(1); });
    // A new job finishes the one before it.
    pool.start(second.size(), [&](size_t i) { second[i].fetch_add(1); });
    pool.finish();
    for (const auto& hit : first)
      ASSERT_EQ(hit.load(), 1) << workers;
    for (const auto& hit : second)
      ASSERT_EQ(hit.load(), 1) << workers;
    pool.finish();  // no job: nothing to do
  }
}

// Once cancel returns, no item of the job runs any more, and none that had not begun ever does.
TEST(ReaderPoolTest, CancelStopsTheJob) {
  for (const unsigned workers : {0u, 3u}) {
    ReaderPool pool(workers);
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    pool.start(100000, [&](size_t) {
      begun.fetch_add(1);
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      ended.fetch_add(1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pool.cancel();
    const int at_cancel = ended.load();
    EXPECT_EQ(begun.load(), at_cancel) << workers;
    EXPECT_LT(at_cancel, 100000) << workers;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ended.load(), at_cancel) << workers;
  }
}

// A pool ended with a job running in the background waits for the items being done and calls no other.
TEST(ReaderPoolTest, EndsWithAJobRunning) {
  std::atomic<int> ended{0};
  {
    ReaderPool pool(3);
    pool.start(100000, [&](size_t) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      ended.fetch_add(1);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const int at_end = ended.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(ended.load(), at_end);
  EXPECT_LT(at_end, 100000);
}

}  // namespace
