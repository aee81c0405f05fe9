// The control's ProgressChange reports of the main frame's loads. The engine reports its
// estimate only when it changes, which can leave a long wait with a single report; so while
// a load is in flight the estimate is reported again on a steady beat, and the end of every
// navigation is reported as the gauge needs it to end hidden: a full gauge, then (-1, …).
#pragma once

#include <sigc++/connection.h>

#include <cstdint>

#include "browser/browser_control.h"

typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class ProgressReports {
 public:
  ProgressReports(WebKitWebView* view, BrowserControl& control);
  ~ProgressReports();
  ProgressReports(const ProgressReports&) = delete;
  ProgressReports& operator=(const ProgressReports&) = delete;

  static constexpr int32_t kMax = 10000;
  static constexpr int kBeatMilliseconds = 250;

  void load_started();
  void estimate_changed() { report_estimate(); }
  // A load ended (finished, failed or stopped), or the page moved within itself.
  void navigation_ended();

 private:
  void report_estimate();
  void report(int32_t Progress);

  WebKitWebView* view_;
  BrowserControl& control_;
  // Whether the reports so far leave the gauge full, as the last of a navigation must.
  bool full_ = true;
  sigc::connection beat_;
};

}  // namespace browser
