// A file search on a thread of its own. What it finds is collected in batches; the owner is
// woken through a callback and takes each batch on its own thread, so a search over many
// thousands of files wakes the owner a few times a second rather than once a file.
//
// The owner never waits for the thread: a read can hang for as long as a network or FUSE
// mount does. The thread and the job share what they both use, and the thread lets go of
// its share when it ends, whenever that is.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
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

  // What the thread runs: SearchFiles, or a stand-in for it.
  using Search = std::function<SearchEnd(const FileSearchCriteria& Criteria,
                                         const std::atomic<bool>& Stop, FoundItemSink& Sink)>;

  // Wake is called on the search's thread when something new waits to be taken; it is not
  // called again until Take has been. It must only wake the owner (a Glib::Dispatcher).
  FileSearchJob(FileSearchCriteria Criteria, std::function<void()> Wake,
                Search Searching = SearchFiles);
  // Stops the search and lets go of it at once: Wake is not called once this has returned,
  // and the thread ends by itself when what it is doing returns.
  ~FileSearchJob();
  FileSearchJob(const FileSearchJob&) = delete;
  FileSearchJob& operator=(const FileSearchJob&) = delete;

  // Asks the search to end; returns at once. The end arrives as an Update with Done.
  void Stop();

  // What arrived since the last Take, at most MaxItems items of it.
  Update Take(size_t MaxItems = static_cast<size_t>(-1));

  // Shortest time between two wakes while the search runs.
  static constexpr std::chrono::milliseconds kBatchInterval{50};

 private:
  struct Shared;
  class Collector;

  static void run(const std::shared_ptr<Shared>& shared, const FileSearchCriteria& criteria,
                  const Search& searching);

  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
