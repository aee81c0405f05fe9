// The Find Files search over a generated tree of 100 000 files, by name and by text.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "file_tree.h"
#include "platform/file_search.h"

namespace {

constexpr int kTreeFiles = 100000;

// Made once, for every case, and removed when the program ends.
class GeneratedTree {
 public:
  // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer, not a
  // constant.
  GeneratedTree() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillmere-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    root = pattern;
    bench::MakeFileTree(root, kTreeFiles);
  }
  ~GeneratedTree() { std::filesystem::remove_all(root); }
  std::string root;
};

const std::string& tree_root() {
  // Built at the first call, which search makes before its timed loop, so writing the files is not
  // measured.
  static GeneratedTree tree;
  return tree.root;
}

class Counter : public platform::FoundItemSink {
 public:
  void Found(platform::FoundItem&& Item, const platform::SearchCounts&) override {
    benchmark::DoNotOptimize(Item.Name.data());
    ++found;
  }
  void LookedAt(const platform::SearchCounts&) override {}
  int64_t found = 0;
};

// The flag and the counter are new in each iteration, so the reported count is that of the last
// search and not a sum over all iterations.
void search(benchmark::State& state, const std::string& named, const std::string& text) {
  const std::string& root = tree_root();
  int64_t found = 0;
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    Counter counter;
    platform::SearchFiles({named, text, root, true}, stop, counter);
    found = counter.found;
  }
  state.counters["found"] = static_cast<double>(found);
  state.counters["files"] = kTreeFiles;
}

// The tree's endings are lower case, so this pattern finds files only where names are matched
// without regard to case.
void BM_FindFilesByName(benchmark::State& state) { search(state, "*7*.TXT", ""); }
// Of the 100 000 files, 25 000 end in .txt and 1 000 of those hold the word.
void BM_FindFilesByText(benchmark::State& state) { search(state, "*.txt", bench::kTreeWord); }

BENCHMARK(BM_FindFilesByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindFilesByText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
