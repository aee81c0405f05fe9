#include "platform/file_search_job.h"

#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

// What the job and its thread both use. The thread holds its share until it ends.
struct FileSearchJob::Shared {
  std::atomic<bool> stop{false};
  // Held while the owner is woken, and while the job lets go of the wake: once it has, no
  // wake is under way and none comes.
  std::mutex wake_mutex;
  std::function<void()> wake;
  std::mutex mutex;  // for what follows
  std::vector<FoundItem> waiting;
  Update state;  // the counts and how the search ended; its Items stay empty
  bool ended = false;
  bool woken = false;

  void wake_owner() {
    std::lock_guard lock(wake_mutex);
    if (wake) wake();
  }

  void publish(std::vector<FoundItem>& items, const SearchCounts& counts) {
    bool wake_now = false;
    {
      std::lock_guard lock(mutex);
      waiting.insert(waiting.end(), std::make_move_iterator(items.begin()),
                     std::make_move_iterator(items.end()));
      state.Counts = counts;
      wake_now = !std::exchange(woken, true);
    }
    items.clear();
    if (wake_now) wake_owner();
  }

  void finish(SearchEnd end, std::string error) {
    bool wake_now = false;
    {
      std::lock_guard lock(mutex);
      ended = true;
      state.Stopped = end == SearchEnd::Stopped && error.empty();
      state.Error = std::move(error);
      wake_now = !std::exchange(woken, true);
    }
    if (wake_now) wake_owner();
  }
};

// Gathers items on the search's thread and hands them over once a batch interval has passed.
class FileSearchJob::Collector : public FoundItemSink {
 public:
  explicit Collector(Shared& shared) : shared_(shared) {}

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
    shared_.publish(items_, counts_);
    last_ = std::chrono::steady_clock::now();
  }

 private:
  Shared& shared_;
  std::vector<FoundItem> items_;
  SearchCounts counts_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  unsigned since_clock_ = 0;
};

FileSearchJob::FileSearchJob(FileSearchCriteria Criteria, std::function<void()> Wake,
                             Search Searching)
    : shared_(std::make_shared<Shared>()) {
  shared_->wake = std::move(Wake);
  std::thread(&FileSearchJob::run, shared_, std::move(Criteria), std::move(Searching)).detach();
}

FileSearchJob::~FileSearchJob() {
  Stop();
  std::lock_guard lock(shared_->wake_mutex);
  shared_->wake = nullptr;
}

void FileSearchJob::Stop() { shared_->stop.store(true, std::memory_order_relaxed); }

void FileSearchJob::run(const std::shared_ptr<Shared>& shared, const FileSearchCriteria& criteria,
                        const Search& searching) {
  Collector collector(*shared);
  SearchEnd end = SearchEnd::Stopped;
  std::string error;
  try {
    end = searching(criteria, shared->stop, collector);
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  collector.hand_over();
  shared->finish(end, std::move(error));
}

FileSearchJob::Update FileSearchJob::Take(size_t MaxItems) {
  Shared& shared = *shared_;
  std::lock_guard lock(shared.mutex);
  shared.woken = false;
  Update update;
  update.Counts = shared.state.Counts;
  if (shared.waiting.size() <= MaxItems) {
    update.Items = std::move(shared.waiting);
    shared.waiting.clear();
  } else {
    const auto split = shared.waiting.begin() + static_cast<std::ptrdiff_t>(MaxItems);
    update.Items.assign(std::make_move_iterator(shared.waiting.begin()),
                        std::make_move_iterator(split));
    shared.waiting.erase(shared.waiting.begin(), split);
    update.More = true;
  }
  update.Done = shared.ended && !update.More;
  if (update.Done) {
    update.Stopped = shared.state.Stopped;
    update.Error = shared.state.Error;
  }
  return update;
}

}  // namespace platform
