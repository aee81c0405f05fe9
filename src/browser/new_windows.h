// The control has one view. A link or script that asks for a new window has its page loaded
// in this one, and only when the user asked for it: with a click or a key, or with an
// "Open … in New Window" item of the page's context menu. A page opens no window by itself.
#pragma once

#include <set>
#include <string>

#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class NewWindows {
 public:
  explicit NewWindows(WebKitWebView* view);

 private:
  friend struct NewWindowSignals;
  WebKitWebView* view_;
  // What the context menu shown last offered to open: its link, picture, video or sound.
  std::set<std::string> offered_;
  EngineConnections connections_;
};

// What pages may do on their own: open no window, and read no local file from a local page.
void RestrictPages(WebKitWebView* view);

}  // namespace browser
