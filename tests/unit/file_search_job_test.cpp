#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "file_tree.h"
#include "platform/file_search_job.h"
#include "stuck_search.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using platform::FileSearchJob;
using testing_support::StuckSearch;
using testing_support::TempDir;
using testing_support::write_file;

// Stands in for the main loop: the job's wake, and the owner waiting for it.
class Wakes {
 public:
  void wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_all();
  }

  bool wait() {
    std::unique_lock lock(mutex_);
    const bool woken = changed_.wait_for(lock, 10s, [this] { return woken_; });
    woken_ = false;
    return woken;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool woken_ = false;
};

struct Outcome {
  std::set<std::string> names;
  size_t items = 0;  // with repeats, had there been any
  FileSearchJob::Update last;
  bool ended = false;
};

// Takes batches of at most max_items as the owner would, until the search has ended.
Outcome take_to_the_end(FileSearchJob& job, Wakes& wakes, size_t max_items) {
  Outcome outcome;
  bool more = false;
  while (more || wakes.wait()) {
    FileSearchJob::Update update = job.Take(max_items);
    EXPECT_LE(update.Items.size(), max_items);
    for (const auto& item : update.Items) outcome.names.insert(item.Name);
    outcome.items += update.Items.size();
    more = update.More;
    if (update.Done) {
      outcome.last = std::move(update);
      outcome.ended = true;
      break;
    }
  }
  return outcome;
}

TEST(FileSearchJob, EveryItemFoundArrivesOnceInBatchesOfTheSizeAsked) {
  TempDir tree;
  std::set<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "file" + std::to_string(i) + (i % 3 ? ".txt" : ".doc");
    write_file(tree / name, "");
    if (i % 3) expected.insert(name);
  }
  Wakes wakes;
  FileSearchJob job({"*.txt", "", tree.path(), true}, [&] { wakes.wake(); });
  const Outcome outcome = take_to_the_end(job, wakes, 7);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.names, expected);
  EXPECT_EQ(outcome.items, expected.size());
  EXPECT_EQ(outcome.last.Counts.Found, expected.size());
  EXPECT_EQ(outcome.last.Counts.LookedAt, 3000u);
  EXPECT_FALSE(outcome.last.Stopped);
  EXPECT_EQ(outcome.last.Error, "");
}

TEST(FileSearchJob, StopEndsTheSearchWhileItReadsAFile) {
  TempDir tree;
  write_file(tree / "small.txt", "needle");
  const std::string huge = tree / "huge.bin";
  testing_support::write_sparse_file(huge, off_t{64} << 30);
  Wakes wakes;
  FileSearchJob job({"", "needle", tree.path(), true}, [&] { wakes.wake(); });
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!testing_support::is_open_here(huge) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(testing_support::is_open_here(huge)) << "the search never read the large file";

  job.Stop();
  const Outcome outcome = take_to_the_end(job, wakes, 1000);
  ASSERT_TRUE(outcome.ended);
  EXPECT_TRUE(outcome.last.Stopped);
  EXPECT_FALSE(testing_support::is_open_here(huge));
}

TEST(FileSearchJob, AFolderThatCannotBeSearchedEndsItWithTheReason) {
  TempDir tree;
  Wakes wakes;
  FileSearchJob job({"", "", tree / "missing", true}, [&] { wakes.wake(); });
  const Outcome outcome = take_to_the_end(job, wakes, 1000);
  ASSERT_TRUE(outcome.ended);
  EXPECT_EQ(outcome.last.Error, "Cannot search in " + (tree / "missing") + ": No such file or directory");
  EXPECT_FALSE(outcome.last.Stopped);
  EXPECT_EQ(outcome.items, 0u);
}

// The owner lets go of a search stuck in a read: it waits for nothing, and is never woken
// again, however late the thread comes back.
TEST(FileSearchJob, LettingGoOfAStuckSearchWaitsForNothingAndWakesNoMore) {
  StuckSearch search;
  Wakes wakes;
  std::atomic<bool> let_go{false};
  std::atomic<int> wakes_after{0};
  auto job = std::make_unique<FileSearchJob>(
      platform::FileSearchCriteria{},
      [&] {
        if (let_go) ++wakes_after;
        wakes.wake();
      },
      search.search());
  ASSERT_TRUE(wakes.wait());
  EXPECT_EQ(job->Take().Items.size(), 1u);  // so that what comes next would wake again
  ASSERT_TRUE(search.wait_until_stuck());
  job.reset();
  let_go = true;
  EXPECT_TRUE(search.stuck()) << "the job waited for its thread";
  search.let_go();
  ASSERT_TRUE(search.wait_for_thread_end());
  EXPECT_EQ(wakes_after, 0);
}

// A program that ends while a search hangs ends as usual: nothing waits for the thread, and
// what it holds is still its own, so the leak check at the end finds nothing.
TEST(FileSearchJobDeathTest, TheProgramEndsNormallyWhileASearchHangs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        StuckSearch search;
        auto job = std::make_unique<FileSearchJob>(platform::FileSearchCriteria{}, [] {},
                                                   search.search());
        if (!search.wait_until_stuck()) std::exit(2);
        job.reset();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
