// Medians with their spread, for figures measured over runs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct Summary {
  double median = 0;
  double low_quartile = 0;   // a quarter of the values lie below
  double high_quartile = 0;  // a quarter lie above
  std::size_t count = 0;
};

Summary Summarize(std::vector<double> values);

// "452.1 [410.2, 503.3]": the median and the quartiles, with that many decimals.
std::string Describe(const Summary& summary, int decimals);

}  // namespace bench
