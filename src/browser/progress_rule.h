// The progress gauge as the browser control's ProgressChange reports move it.
#pragma once

#include <cstdint>

namespace browser {

// The gauge's range; it refuses any value outside it.
inline constexpr float kGaugeMin = 0.0f;
inline constexpr float kGaugeMax = 100.0f;

struct GaugeState {
  float Value = 0.0f;
  bool Visible = true;
  bool operator==(const GaugeState&) const = default;
};

// One report, in three steps: the gauge is hidden exactly when its value before the report
// is 100 and shown otherwise; Progress -1 sets 100; a positive Progress of a positive
// ProgressMax sets Progress x 100 / ProgressMax. That product is a signed 32-bit number, and
// one that does not fit skips the step, as does a quotient the gauge refuses.
GaugeState AfterProgressChange(GaugeState before, int32_t Progress, int32_t ProgressMax);

}  // namespace browser
