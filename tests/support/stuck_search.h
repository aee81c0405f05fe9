// A file search that stands for one reading from a hung network or FUSE mount: it finds one
// item, then is stuck in its read, deaf to Stop, until the test lets it go; then it finds
// one more and ends.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/file_search_job.h"

namespace testing_support {

class StuckSearch {
 public:
  // What a job runs in place of the real search; for one job only.
  platform::FileSearchJob::Search search() const {
    return [state = state_](const platform::FileSearchCriteria&, const std::atomic<bool>&,
                            platform::FoundItemSink& sink) {
      sink.Found({"before.txt", "/stuck", false, 1, 0}, {1, 1});
      std::unique_lock lock(state->mutex);
      state->thread = gettid();
      state->stuck = true;
      state->changed.notify_all();
      // An owner that waited for the thread would wait this long: its test fails, not hangs.
      state->changed.wait_for(lock, std::chrono::seconds(30), [&] { return state->let_go; });
      state->stuck = false;
      lock.unlock();
      sink.Found({"after.txt", "/stuck", false, 1, 0}, {2, 2});
      return platform::SearchEnd::Finished;
    };
  }

  // Whether the search is in its stuck read now.
  bool stuck() const {
    std::lock_guard lock(state_->mutex);
    return state_->stuck;
  }

  bool wait_until_stuck() const {
    std::unique_lock lock(state_->mutex);
    return state_->changed.wait_for(lock, std::chrono::seconds(10),
                                    [&] { return state_->stuck; });
  }

  void let_go() {
    std::lock_guard lock(state_->mutex);
    state_->let_go = true;
    state_->changed.notify_all();
  }

  // Whether the thread that ran the search has ended, with all it did after the search.
  bool thread_ended() const {
    std::lock_guard lock(state_->mutex);
    return state_->thread > 0 &&
           access(("/proc/self/task/" + std::to_string(state_->thread)).c_str(), F_OK) != 0;
  }

  // Polls thread_ended() without a main loop; false if the thread still runs after timeout.
  bool wait_for_thread_end() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!thread_ended()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck = false;
    bool let_go = false;
    pid_t thread = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testing_support
