// Printing the page shown through the desktop's print dialog, whether the user asks for it
// (Ctrl+P) or the page does (window.print()).
#pragma once

#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitPrintOperation WebKitPrintOperation;

namespace browser {

class PagePrinting {
 public:
  explicit PagePrinting(WebKitWebView* view);

  // Shows the print dialog over the window and returns once it is closed; the engine then
  // prints what the user chose. A failure to print is reported when the engine meets it.
  void print();

 private:
  friend struct PrintSignals;
  void run_dialog(WebKitPrintOperation* operation);

  WebKitWebView* view_;
  EngineConnections connections_;
};

}  // namespace browser
