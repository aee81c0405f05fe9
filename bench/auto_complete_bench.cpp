// Auto-complete over the address list: the worst case reads every entry and finds none,
// the best case stops at the first.
#include <benchmark/benchmark.h>

#include "address_sample.h"
#include "addressbox/auto_complete.h"

namespace {

// The release of a letter key, which always completes.
constexpr int16_t kLetterKey = 'Q';

void complete(benchmark::State& state, const std::string& typed) {
  history::AddressList list;
  bench::FillAddressList(list, static_cast<std::size_t>(state.range(0)));
  bool matched = false;
  for (auto _ : state) {
    const auto completion = addressbox::AutoComplete(typed, kLetterKey, false, list);
    matched = completion.has_value();
    benchmark::DoNotOptimize(completion);
  }
  if (matched != (typed != bench::kNoMatchText)) state.SkipWithError("unexpected completion");
  state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_AutoCompleteNoMatch(benchmark::State& state) { complete(state, bench::kNoMatchText); }

// Typed in another letter case than entry 0, after its prefix.
void BM_AutoCompleteFirstEntry(benchmark::State& state) { complete(state, "WWW.SITE0.EX"); }

BENCHMARK(BM_AutoCompleteNoMatch)->Arg(10)->Arg(100)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutoCompleteFirstEntry)->Arg(10)->Arg(100)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
