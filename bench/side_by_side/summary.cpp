/*
 * Sorts measured values, reads their median and quartiles by linear interpolation, and formats the
 * three figures for printing.
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// The value at fraction (0 to 1) of the way through sorted values, between neighbours.
double at_fraction(const std::vector<double>& sorted, double fraction) {
  // With four values, fraction 0.25 gives place 0.75, three quarters of the way from the first
  // value to the second.
  const double place = fraction * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(place);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (place - static_cast<double>(below));
}

}  // namespace

Summary Summarize(std::vector<double> values) {
  // Without values, size() - 1 in at_fraction would wrap around.
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {at_fraction(values, 0.5), at_fraction(values, 0.25), at_fraction(values, 0.75),
          values.size()};
}

std::string Describe(const Summary& summary, int decimals) {
  char text[96];
  std::snprintf(text, sizeof text, "%.*f [%.*f, %.*f]", decimals, summary.median, decimals,
                summary.low_quartile, decimals, summary.high_quartile);
  return text;
}

}  // namespace bench
