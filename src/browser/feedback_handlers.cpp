/*
 * Carries the browser control's events over to the window's widgets: command states to two flags
 * and their buttons, progress to the gauge, text to the status label. The new state of buttons and
 * gauge comes from AfterCommandStateChange and AfterProgressChange; the handlers here only apply
 * it and keep nothing themselves.
 */
#include "browser/feedback_handlers.h"

#include <gtkmm/label.h>

#include "browser/navigation_state.h"
#include "browser/progress_rule.h"

namespace browser {
namespace {

static_assert(platform::ProgressBar::Min == kGaugeMin && platform::ProgressBar::Max == kGaugeMax,
              "the gauge's range is the one its rule assumes");

// A step that fails is passed over silently and the next one still runs.
template <typename Step>
void skipping_failure(Step&& step) {
  try {
    step();
  } catch (...) {
  }
}

}  // namespace

void on_Brow_CommandStateChange(bool& bCanGoBack, bool& bCanGoForward, Gtk::Widget& Back,
                                Gtk::Widget& Forward, int32_t Command, bool Enable) {
  const NavigationState after =
      AfterCommandStateChange({bCanGoBack, bCanGoForward}, Command, Enable);
  // Both flags are stored before a button is touched, so they are right even if set_sensitive
  // throws.
  bCanGoBack = after.bCanGoBack;
  bCanGoForward = after.bCanGoForward;
  skipping_failure([&] { Back.set_sensitive(bCanGoBack); });
  skipping_failure([&] { Forward.set_sensitive(bCanGoForward); });
}

void on_Brow_ProgressChange(platform::ProgressBar& PB, int32_t Progress, int32_t ProgressMax) {
  // The old state is read from the gauge itself, so there is no copy that could drift from what it
  // shows.
  const GaugeState after =
      AfterProgressChange({PB.Value(), PB.get_visible()}, Progress, ProgressMax);
  skipping_failure([&] { PB.set_visible(after.Visible); });
  skipping_failure([&] { PB.SetValue(after.Value); });
}

void on_Brow_StatusTextChange(Gtk::Label& LblStatus, const std::string& Text) {
  LblStatus.set_text(Text);
}

}  // namespace browser
