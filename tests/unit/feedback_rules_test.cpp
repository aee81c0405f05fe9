#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "browser/browser_control.h"
#include "browser/navigation_state.h"
#include "browser/progress_rule.h"

namespace {

using browser::AfterCommandStateChange;
using browser::AfterProgressChange;
using browser::GaugeState;
using browser::NavigationState;

constexpr int32_t CSC_UPDATECOMMANDS = -1;
constexpr bool kShown = true, kHidden = false;

// Reports applied one after another from the state at creation, and the state after each.
TEST(CommandState, ReportsSetOnlyTheirOwnFlag) {
  struct Report {
    int32_t Command;
    bool Enable;
    NavigationState after;
  };
  const struct {
    const char* name;
    std::vector<Report> reports;
  } sequences[] = {
      {"back on, then forward off",
       {{browser::CSC_NAVIGATEBACK, true, {true, false}},
        {browser::CSC_NAVIGATEFORWARD, false, {true, false}}}},
      {"a first forward on leaves back off",
       {{browser::CSC_NAVIGATEFORWARD, true, {false, true}}}},
      {"update-commands and other commands change no flag",
       {{browser::CSC_NAVIGATEBACK, true, {true, false}},
        {CSC_UPDATECOMMANDS, false, {true, false}},
        {0, false, {true, false}},
        {3, true, {true, false}},
        {browser::CSC_NAVIGATEFORWARD, true, {true, true}},
        {CSC_UPDATECOMMANDS, false, {true, true}}}},
      {"both off again",
       {{browser::CSC_NAVIGATEBACK, true, {true, false}},
        {browser::CSC_NAVIGATEFORWARD, true, {true, true}},
        {browser::CSC_NAVIGATEBACK, false, {false, true}},
        {browser::CSC_NAVIGATEFORWARD, false, {false, false}}}},
  };
  for (const auto& sequence : sequences) {
    NavigationState state;
    for (std::size_t step = 0; step < sequence.reports.size(); ++step) {
      const Report& report = sequence.reports[step];
      state = AfterCommandStateChange(state, report.Command, report.Enable);
      EXPECT_EQ(state, report.after) << sequence.name << ", report " << step + 1;
    }
  }
}

// The largest Progress whose product with 100 still fits in 32 bits.
constexpr int32_t kLargestProgress = INT32_MAX / 100;

TEST(ProgressRule, OneReport) {
  const struct {
    float before;
    int32_t Progress, ProgressMax;
    GaugeState after;
  } cases[] = {
      {0, 50, 200, {25.0f, kShown}},
      {0, 1, 3, {33.333332f, kShown}},
      {0, 2, 3, {66.666664f, kShown}},
      {0, 10000, 10000, {100.0f, kShown}},
      {40, 0, 10000, {40.0f, kShown}},
      // -1 sets 100 whatever ProgressMax is; the visibility comes from the value before.
      {0, -1, 0, {100.0f, kShown}},
      {100, -1, 10000, {100.0f, kHidden}},
      // Reports that set no value change only the visibility.
      {100, 0, 0, {100.0f, kHidden}},
      {40, 0, 0, {40.0f, kShown}},
      {40, 5, 0, {40.0f, kShown}},
      {40, 5, -3, {40.0f, kShown}},
      {40, -2, 10, {40.0f, kShown}},
      {40, INT32_MIN, 10, {40.0f, kShown}},
      // After 100 the next report hides the gauge, whatever it carries.
      {100, 50, 200, {25.0f, kHidden}},
      {100, 300, 200, {100.0f, kHidden}},
      // Only exactly 100 hides it.
      {99.99999f, 0, 0, {99.99999f, kShown}},
      // The product Progress x 100 is a signed 32-bit number; one that overflows is skipped.
      {40, kLargestProgress, kLargestProgress, {100.0f, kShown}},
      {40, kLargestProgress + 1, kLargestProgress + 1, {40.0f, kShown}},
      {40, kLargestProgress + 1, INT32_MAX, {40.0f, kShown}},
      {40, INT32_MAX, 1, {40.0f, kShown}},
      // A quotient above 100 is refused by the gauge, which keeps its value.
      {40, 300, 200, {40.0f, kShown}},
      {40, 201, 200, {40.0f, kShown}},
  };
  for (const auto& c : cases) {
    const GaugeState after = AfterProgressChange({c.before, true}, c.Progress, c.ProgressMax);
    EXPECT_EQ(after, c.after) << "before " << c.before << ", report " << c.Progress << " of "
                              << c.ProgressMax << ": got " << after.Value
                              << (after.Visible ? " shown" : " hidden");
  }
}

// A whole load as the engine reports it, and the next load after it.
TEST(ProgressRule, GaugeOverTwoLoads) {
  const struct {
    int32_t Progress, ProgressMax;
    GaugeState after;
  } reports[] = {
      {1000, 10000, {10.0f, kShown}},   {5000, 10000, {50.0f, kShown}},
      {10000, 10000, {100.0f, kShown}}, {-1, 10000, {100.0f, kHidden}},
      {1000, 10000, {10.0f, kHidden}},  {2500, 10000, {25.0f, kShown}},
      {-1, 10000, {100.0f, kShown}},    {0, 0, {100.0f, kHidden}},
  };
  GaugeState state;
  for (std::size_t step = 0; step < std::size(reports); ++step) {
    state = AfterProgressChange(state, reports[step].Progress, reports[step].ProgressMax);
    EXPECT_EQ(state, reports[step].after) << "report " << step + 1;
  }
}

}  // namespace
