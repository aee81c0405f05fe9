// The keys and mouse buttons a browser answers while the page has the focus. They go through
// the control's own members, as the buttons do, so that its events and the buttons' states
// follow.
#pragma once

#include <gdk/gdk.h>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class PageKeys {
 public:
  PageKeys(WebKitWebView* view, BrowserControl& control);

 private:
  enum class Action { Reload, Stop, Back, Forward };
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

  WebKitWebView* view_;
  BrowserControl& control_;
  EngineConnections connections_;
};

}  // namespace browser
