// The zoom keys step through the five text sizes of the Text Size buttons. The control keeps
// no text size of its own, so each step starts from the size the page is shown at.
#pragma once

#include <cstdint>

namespace browser {

enum class TextSizeStep { Smaller, Larger, Medium };

// The text size (0 Tiny to 4 Huge) one step from the page's zoom factor. The page is at the
// size whose factor is nearest; no step goes past Tiny or Huge.
int32_t SteppedTextSize(double zoom_factor, TextSizeStep step);

}  // namespace browser
