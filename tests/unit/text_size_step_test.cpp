/*
 * Checks the step from a page's zoom factor to one of the text sizes, numbered from 0 for Tiny to
 * 4 for Huge.
 */
#include <gtest/gtest.h>

#include "browser/text_size_step.h"
#include "config.h"

namespace {

using browser::SteppedTextSize;
using browser::TextSizeStep;

TEST(TextSizeStep, StepsFromTheNearestSizeAndStopsAtTheEnds) {
  // Taking the factors from the configuration keeps most cases valid when the zoom values change.
  const auto& factor = config::kTextZoomFactors;
  const struct {
    const char* name;
    double zoom_factor;
    TextSizeStep step;
    // The size after the step. A zoom of 5.0 is nearest to Huge, 4, so Smaller gives 3; 0.1 is
    // nearest to Tiny, 0, so Larger gives 1.
    int32_t size;
  } cases[] = {
      {"larger from Medium", factor[2], TextSizeStep::Larger, 3},
      {"smaller from Medium", factor[2], TextSizeStep::Smaller, 1},
      {"larger from Big", factor[3], TextSizeStep::Larger, 4},
      {"no larger than Huge", factor[4], TextSizeStep::Larger, 4},
      {"no smaller than Tiny", factor[0], TextSizeStep::Smaller, 0},
      {"smaller from Tiny's neighbour", factor[1], TextSizeStep::Smaller, 0},
      {"Medium from Huge", factor[4], TextSizeStep::Medium, 2},
      {"Medium from Tiny", factor[0], TextSizeStep::Medium, 2},
      // A zoom set by other means starts from the size nearest to it.
      {"just above Small", factor[1] + 0.05, TextSizeStep::Larger, 2},
      {"far past Huge", 5.0, TextSizeStep::Smaller, 3},
      {"far below Tiny", 0.1, TextSizeStep::Larger, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SteppedTextSize(c.zoom_factor, c.step), c.size);
  }
}

}  // namespace
