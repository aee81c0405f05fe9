// The keys and mouse buttons a browser answers while the page has the focus. They go through
// the control's own members, as the buttons do, so that its events and the buttons' states
// follow.
#pragma once

#include <gdk/gdk.h>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"
#include "browser/page_printing.h"
#include "browser/text_size_step.h"

typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class PageKeys {
 public:
  PageKeys(WebKitWebView* view, BrowserControl& control, PagePrinting& printing);

 private:
  enum class Action { Reload, Stop, Back, Forward, Larger, Smaller, Medium, Print };
  struct Key {
    guint keyval;  // lower case
    GdkModifierType modifiers;
    Action action;
  };
  struct Button {
    guint button;
    Action action;
  };
  static const Key kKeys[];
  static const Button kButtons[];
  friend struct PageKeySignals;

  // False when the action is not possible now; the page then has the key.
  bool run(Action action);
  // Ctrl and the wheel: one text size per notch, or per notch's worth of a smooth scroll.
  bool on_ctrl_scroll(const GdkEventScroll& scroll);
  // Through the control's zoom command, the one the Text Size buttons give.
  void step_text_size(TextSizeStep step);

  WebKitWebView* view_;
  BrowserControl& control_;
  PagePrinting& printing_;
  double smooth_scroll_ = 0;  // of a notch, towards the next step
  EngineConnections connections_;
};

}  // namespace browser
