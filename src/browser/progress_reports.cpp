/*
 * Reports come from the engine's own changes and from a timer that runs while a load is in flight,
 * and both go through report(). That method notes in full_ whether the gauge was left full, which
 * navigation_ended() needs to choose its closing reports.
 */
#include "browser/progress_reports.h"

#include <glibmm/main.h>
#include <webkit2/webkit2.h>

#include <cmath>

#include "browser/engine_connections.h"

namespace browser {

ProgressReports::ProgressReports(WebKitWebView* view, BrowserControl& control)
    : view_(view), control_(control) {}

ProgressReports::~ProgressReports() { beat_.disconnect(); }

void ProgressReports::load_started() {
  // A second start during a load keeps the running timer; connecting again would overwrite beat_
  // and leave the first timer with nothing to stop it.
  if (beat_.connected()) return;
  beat_ = Glib::signal_timeout().connect(
      [this] {
        Guarded([&] { report_estimate(); });
        return true;
      },
      kBeatMilliseconds);
}

void ProgressReports::navigation_ended() {
  beat_.disconnect();
  // The gauge is hidden by the report after the one that filled it.
  if (!full_) report(kMax);
  report(-1);
}

void ProgressReports::report_estimate() {
  const double estimate = webkit_web_view_get_estimated_load_progress(view_);
  // An estimate of 0.256 is reported as 2560 of 10000.
  report(static_cast<int32_t>(std::lround(estimate * kMax)));
}

void ProgressReports::report(int32_t Progress) {
  full_ = Progress == -1 || Progress == kMax;
  control_.ProgressChange.emit(Progress, kMax);
}

}  // namespace browser
