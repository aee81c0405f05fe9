// A file search on a thread of its own. What it finds is collected in batches; the owner is
// woken through a callback and takes each batch on its own thread, so a search over many
// thousands of files wakes the owner a few times a second rather than once a file.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_search.h"

namespace platform {

class FileSearchJob {
 public:
  struct Update {
    std::vector<FoundItem> Items;  // found since the last Take
    SearchCounts Counts;
    bool More = false;     // items beyond the number asked for wait for the next Take
    bool Done = false;     // the search has ended and every item has been taken
    bool Stopped = false;  // it ended because it was asked to
    std::string Error;     // why it could not search at all
  };

  // Wake is called on the search's thread when something new waits to be taken; it is not
  // called again until Take has been. It must only wake the owner (a Glib::Dispatcher).
  FileSearchJob(FileSearchCriteria Criteria, std::function<void()> Wake);
  ~FileSearchJob();  // stops the search and waits for its thread
  FileSearchJob(const FileSearchJob&) = delete;
  FileSearchJob& operator=(const FileSearchJob&) = delete;

  // Asks the search to end; returns at once. The end arrives as an Update with Done.
  void Stop();

  // What arrived since the last Take, at most MaxItems items of it.
  Update Take(size_t MaxItems = static_cast<size_t>(-1));

  // Shortest time between two wakes while the search runs.
  static constexpr std::chrono::milliseconds kBatchInterval{50};

 private:
  class Collector;

  void run(const FileSearchCriteria& criteria);
  void publish(std::vector<FoundItem>& items, const SearchCounts& counts);
  void finish(SearchEnd end, std::string error);

  std::atomic<bool> stop_{false};
  std::function<void()> wake_;
  std::mutex mutex_;
  std::vector<FoundItem> waiting_;
  Update state_;  // the counts and how the search ended; its Items stay empty
  bool ended_ = false;
  bool woken_ = false;
  std::thread thread_;  // last, so that it starts when everything else is in place
};

}  // namespace platform
