/*
 * Maps the page's zoom factor to the index of the nearest configured factor, then moves one place
 * and clamps at the table's ends.
 */
#include "browser/text_size_step.h"

#include <algorithm>
#include <cmath>

#include "config.h"

namespace browser {
namespace {

constexpr int32_t kMedium = 2;
constexpr auto kLargest = static_cast<int32_t>(config::kTextZoomFactors.size()) - 1;

int32_t nearest_size(double zoom_factor) {
  int32_t nearest = kMedium;
  // The search starts from Medium and needs a strictly smaller distance, so a factor midway
  // between Medium and a neighbour counts as Medium.
  for (int32_t size = 0; size <= kLargest; ++size)
    if (std::abs(config::kTextZoomFactors[size] - zoom_factor) <
        std::abs(config::kTextZoomFactors[nearest] - zoom_factor))
      nearest = size;
  return nearest;
}

}  // namespace

int32_t SteppedTextSize(double zoom_factor, TextSizeStep step) {
  switch (step) {
    case TextSizeStep::Medium:
      return kMedium;
    case TextSizeStep::Smaller:
      return std::max(nearest_size(zoom_factor) - 1, 0);
    case TextSizeStep::Larger:
      return std::min(nearest_size(zoom_factor) + 1, kLargest);
  }
  return kMedium;
}

}  // namespace browser
