// The address history at scale: visit recording, ReplaceAll, the list's memory, and the
// history load and save through the real key-file store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "address_sample.h"
#include "history/history_store.h"
#include "history/visit_recording.h"
#include "platform/key_file_settings_store.h"
#include "temp_dir.h"

namespace {

constexpr auto kSizes = {10, 100, 10000, 100000};

void sizes(benchmark::internal::Benchmark* bench) {
  for (const int size : kSizes) bench->Arg(size);
}

std::unique_ptr<history::AddressList> sample_list(std::size_t count) {
  auto list = std::make_unique<history::AddressList>();
  bench::FillAddressList(*list, count);
  return list;
}

// One completed navigation to location, recorded as the window records it.
void record(const std::string& location, history::AddressList& List) {
  bool bUpdatingList = false;
  history::on_Brow_NavigateComplete2([&] { return location; }, [] { return "A page"; }, List,
                                     bUpdatingList, [](const std::string&) {});
}

// Every visit is new, so the whole list is searched and the entry appended. The list is
// made again before it has grown by more than a hundredth.
void BM_VisitRecordingNewEntry(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::size_t limit = size + std::max<std::size_t>(size / 100, 1);
  auto list = sample_list(size);
  std::size_t visit = 0;
  for (auto _ : state) {
    if (list->size() >= limit) {
      state.PauseTiming();
      list = sample_list(size);
      state.ResumeTiming();
    }
    record("http://www.visit" + std::to_string(visit++) + ".example/My%20Page.htm", *list);
  }
  state.counters["entries"] = static_cast<double>(size);
}

// The page visited is the last entry: the whole list is searched, nothing appended.
void BM_VisitRecordingLastEntry(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  auto list = sample_list(size);
  const std::string last = bench::SampleAddress(size - 1);
  for (auto _ : state) record(last, *list);
  if (list->size() != size) state.SkipWithError("the visit was appended");
  state.counters["entries"] = static_cast<double>(size);
}

void BM_ReplaceAll1MB(benchmark::State& state) {
  const std::string piece = "www.site.example/My%20Pages/a%20b%20c.htm ";
  std::string text;
  while (text.size() < (1u << 20)) text += piece;
  const std::string ReplaceThis = "%20", WithThis = " ";
  for (auto _ : state) benchmark::DoNotOptimize(history::ReplaceAll(text, ReplaceThis, WithThis));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Appending the entries one by one; the counters give the list's heap bytes against the
// bytes of the texts.
void BM_AddressListFill(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::vector<std::string> entries;
  for (std::size_t index = 0; index < size; ++index) entries.push_back(bench::SampleAddress(index));
  std::size_t used = 0;
  for (auto _ : state) {
    history::AddressList list;
    for (const std::string& entry : entries) list.append(entry);
    used = list.memory_used();
  }
  const double text_bytes = static_cast<double>(bench::SampleTextBytes(size));
  state.counters["entries"] = static_cast<double>(size);
  state.counters["text_bytes"] = text_bytes;
  state.counters["list_bytes"] = static_cast<double>(used);
  state.counters["list_per_text"] = static_cast<double>(used) / text_bytes;
}

void save(const history::AddressList& List, const std::string& folder) {
  platform::KeyFileSettingsStore store(folder);
  history::SaveHistory(List, store);
  store.Commit();
}

std::size_t load(const std::string& folder) {
  platform::KeyFileSettingsStore store(folder);
  history::AddressList list;
  bool bUpdatingList = true;
  history::LoadHistory(store, list, bUpdatingList);
  return list.size();
}

// The history save at shut-down from a list of that many entries: at most 100 are written,
// then the file is replaced on disk.
void BM_HistorySave(benchmark::State& state) {
  const testing_support::TempDir folder;
  const auto list = sample_list(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) save(*list, folder.path());
  state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_HistoryLoad(benchmark::State& state) {
  const testing_support::TempDir folder;
  const auto size = static_cast<std::size_t>(state.range(0));
  save(*sample_list(size), folder.path());
  std::size_t loaded = 0;
  for (auto _ : state) loaded = load(folder.path());
  if (loaded != size) state.SkipWithError("the load did not give every saved entry");
  state.counters["entries"] = static_cast<double>(size);
}

// One run's whole use of the store: the load at start-up and the save at shut-down.
void BM_HistoryLoadAndSave(benchmark::State& state) {
  const testing_support::TempDir folder;
  const auto size = static_cast<std::size_t>(state.range(0));
  save(*sample_list(size), folder.path());
  for (auto _ : state) {
    platform::KeyFileSettingsStore store(folder.path());
    history::AddressList list;
    bool bUpdatingList = true;
    history::LoadHistory(store, list, bUpdatingList);
    history::SaveHistory(list, store);
    store.Commit();
  }
  state.counters["entries"] = static_cast<double>(size);
}

BENCHMARK(BM_VisitRecordingNewEntry)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisitRecordingLastEntry)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplaceAll1MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddressListFill)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistorySave)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryLoad)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryLoadAndSave)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
