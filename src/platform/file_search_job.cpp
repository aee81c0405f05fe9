#include "platform/file_search_job.h"

#include <iterator>
#include <utility>

namespace platform {

// Gathers items on the search's thread and hands them over once a batch interval has passed.
class FileSearchJob::Collector : public FoundItemSink {
 public:
  explicit Collector(FileSearchJob& job) : job_(job) {}

  void Found(FoundItem&& Item, const SearchCounts& Counts) override {
    items_.push_back(std::move(Item));
    counts_ = Counts;
    // The first find is shown at once; later ones wait for their batch.
    if (Counts.Found == 1) hand_over();
  }

  void LookedAt(const SearchCounts& Counts) override {
    counts_ = Counts;
    // Reading the clock once every few entries costs nothing next to reading the folders.
    if (++since_clock_ < 64) return;
    since_clock_ = 0;
    if (std::chrono::steady_clock::now() - last_ >= kBatchInterval) hand_over();
  }

  void hand_over() {
    job_.publish(items_, counts_);
    last_ = std::chrono::steady_clock::now();
  }

 private:
  FileSearchJob& job_;
  std::vector<FoundItem> items_;
  SearchCounts counts_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  unsigned since_clock_ = 0;
};

FileSearchJob::FileSearchJob(FileSearchCriteria Criteria, std::function<void()> Wake)
    : wake_(std::move(Wake)), thread_([this, criteria = std::move(Criteria)] { run(criteria); }) {}

FileSearchJob::~FileSearchJob() {
  Stop();
  thread_.join();
}

void FileSearchJob::Stop() { stop_.store(true, std::memory_order_relaxed); }

void FileSearchJob::run(const FileSearchCriteria& criteria) {
  Collector collector(*this);
  SearchEnd end = SearchEnd::Stopped;
  std::string error;
  try {
    end = SearchFiles(criteria, stop_, collector);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  collector.hand_over();
  finish(end, std::move(error));
}

void FileSearchJob::publish(std::vector<FoundItem>& items, const SearchCounts& counts) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    waiting_.insert(waiting_.end(), std::make_move_iterator(items.begin()),
                    std::make_move_iterator(items.end()));
    state_.Counts = counts;
    wake = !std::exchange(woken_, true);
  }
  items.clear();
  if (wake) wake_();
}

void FileSearchJob::finish(SearchEnd end, std::string error) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    state_.Stopped = end == SearchEnd::Stopped && error.empty();
    state_.Error = std::move(error);
    wake = !std::exchange(woken_, true);
  }
  if (wake) wake_();
}

FileSearchJob::Update FileSearchJob::Take(size_t MaxItems) {
  std::lock_guard lock(mutex_);
  woken_ = false;
  Update update;
  update.Counts = state_.Counts;
  if (waiting_.size() <= MaxItems) {
    update.Items = std::move(waiting_);
    waiting_.clear();
  } else {
    const auto split = waiting_.begin() + static_cast<std::ptrdiff_t>(MaxItems);
    update.Items.assign(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(split));
    waiting_.erase(waiting_.begin(), split);
    update.More = true;
  }
  update.Done = ended_ && !update.More;
  if (update.Done) {
    update.Stopped = state_.Stopped;
    update.Error = state_.Error;
  }
  return update;
}

}  // namespace platform
