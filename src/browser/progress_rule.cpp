#include "browser/progress_rule.h"

#include <limits>
#include <optional>

namespace browser {
namespace {

// The value a report asks for, or none when it asks for none or its product overflows.
std::optional<float> requested_value(int32_t Progress, int32_t ProgressMax) {
  if (Progress == -1) return kGaugeMax;
  if (Progress <= 0 || ProgressMax <= 0) return std::nullopt;
  if (Progress > std::numeric_limits<int32_t>::max() / 100) return std::nullopt;
  const int32_t product = Progress * 100;
  // The quotient is not rounded to a whole number; the gauge holds it in single precision.
  return static_cast<float>(static_cast<double>(product) / ProgressMax);
}

}  // namespace

GaugeState AfterProgressChange(GaugeState before, int32_t Progress, int32_t ProgressMax) {
  GaugeState after = before;
  after.Visible = before.Value != kGaugeMax;
  const std::optional<float> value = requested_value(Progress, ProgressMax);
  if (value && *value >= kGaugeMin && *value <= kGaugeMax) after.Value = *value;
  return after;
}

}  // namespace browser
