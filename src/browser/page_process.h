// The page's process ends when the window closes. Left to itself, a process still busy with
// a page's script outlives the program by some seconds.
#pragma once

#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class PageProcess {
 public:
  explicit PageProcess(WebKitWebView* view);

 private:
  EngineConnections connections_;
};

}  // namespace browser
