/*
 * Sorts the command line into builds named by --also and plain words, then reads the plain words
 * by position. The --also pairs may therefore stand anywhere among them. The count of plain words
 * is checked before any is used.
 */
#include "arguments.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace bench {

ComparisonArguments ReadComparisonArguments(int argc, char** argv, int default_runs) {
  ComparisonArguments arguments{"", "", default_runs, {}};
  std::vector<std::string> plain;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--also" && i + 1 < argc)
      arguments.also.push_back(argv[++i]);
    else
      plain.push_back(argument);
  }
  if (plain.size() < 2 || plain.size() > 3)
    throw std::invalid_argument(std::string("usage: ") + argv[0] +
                                " QUILLMERE BARE_ENGINE [RUNS] [--also QUILLMERE2]...");
  arguments.quillmere = plain[0];
  arguments.bare_engine = plain[1];
  // atoi gives 0 for a word that isn't a number, and max raises that to one run.
  if (plain.size() == 3) arguments.runs = std::max(1, std::atoi(plain[2].c_str()));
  return arguments;
}

}  // namespace bench
