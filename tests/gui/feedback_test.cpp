#include <gtest/gtest.h>

#include "browser/browser_control.h"
#include "form_fixture.h"

namespace {

using testing_support::FormTest;
constexpr bool kShown = true, kHidden = false;

TEST_F(FormTest, CommandStateReportsEnableBackAndForward) {
  const struct {
    int32_t Command;
    bool Enable;
    bool back, forward;
  } reports[] = {
      {browser::CSC_NAVIGATEFORWARD, true, false, true},
      {browser::CSC_NAVIGATEBACK, true, true, true},
      {browser::CSC_NAVIGATEFORWARD, false, true, false},
      {-1, true, true, false},
      {browser::CSC_NAVIGATEBACK, false, false, false},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(testing::Message() << report.Command << "/" << report.Enable);
    Brow->CommandStateChange.emit(report.Command, report.Enable);
    EXPECT_EQ(form->bCanGoBack, report.back);
    EXPECT_EQ(form->bCanGoForward, report.forward);
    EXPECT_EQ(form->cmdNav[0].get_sensitive(), report.back);
    EXPECT_EQ(form->cmdNav[1].get_sensitive(), report.forward);
  }
}

// The buttons follow the flags on every report, even where something else changed them.
TEST_F(FormTest, EveryCommandStateReportSetsBothButtonsFromTheFlags) {
  Brow->CommandStateChange.emit(browser::CSC_NAVIGATEBACK, true);
  form->cmdNav[0].set_sensitive(false);
  form->cmdNav[1].set_sensitive(true);
  Brow->CommandStateChange.emit(-1, false);
  EXPECT_TRUE(form->cmdNav[0].get_sensitive());
  EXPECT_FALSE(form->cmdNav[1].get_sensitive());
}

// The rule itself is tested in the core; here, that the window's handler feeds it the gauge
// as it stands and puts the outcome on the gauge.
TEST_F(FormTest, ProgressReportsMoveAndHideTheGauge) {
  const struct {
    int32_t Progress, ProgressMax;
    float value;
    bool visible;
  } reports[] = {
      {50, 200, 25.0f, kShown},
      {-1, 10000, 100.0f, kShown},
      {10, 100, 10.0f, kHidden},
      {20, 100, 20.0f, kShown},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(testing::Message() << report.Progress << " of " << report.ProgressMax);
    Brow->ProgressChange.emit(report.Progress, report.ProgressMax);
    EXPECT_EQ(form->PB.Value(), report.value);
    EXPECT_DOUBLE_EQ(form->PB.get_fraction(), report.value / 100.0f);
    EXPECT_EQ(form->PB.get_visible(), report.visible);
  }
}

// What the gauge shows is what the next report starts from, whoever set it.
TEST_F(FormTest, ProgressReportStartsFromTheGaugeAsItIs) {
  form->PB.SetValue(100.0f);
  Brow->ProgressChange.emit(0, 0);
  EXPECT_FALSE(form->PB.get_visible());
  form->PB.show();
  form->PB.SetValue(40.0f);
  Brow->ProgressChange.emit(0, 0);
  EXPECT_TRUE(form->PB.get_visible());
  EXPECT_EQ(form->PB.Value(), 40.0f);
}

TEST_F(FormTest, StatusTextIsShownAsItCame) {
  const std::string long_text = "http://example.org/" + std::string(60, 'a') + "?q=1&r=%20 x";
  Brow->StatusTextChange.emit(long_text);
  EXPECT_EQ(form->LblStatus.get_text(), long_text);
  Brow->StatusTextChange.emit("");
  EXPECT_EQ(form->LblStatus.get_text(), "");
}

}  // namespace
