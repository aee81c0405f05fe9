// The command line of a side-by-side comparison:
//   QUILLMERE BARE_ENGINE [RUNS] [--also QUILLMERE2]...
// where --also names further builds of Quillmere that run in the same rounds, to try a
// change side by side.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ComparisonArguments {
  std::string quillmere;
  std::string bare_engine;
  int runs;
  std::vector<std::string> also;
};

// Throws std::invalid_argument, saying how to call program, on a wrong command line.
ComparisonArguments ReadComparisonArguments(int argc, char** argv, int default_runs);

}  // namespace bench
