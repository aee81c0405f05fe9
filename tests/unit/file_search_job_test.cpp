#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "file_tree.h"
#include "platform/file_search_job.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using platform::FileSearchJob;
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

}  // namespace
