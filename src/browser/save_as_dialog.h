// The control's Save As: a modal save dialog, then the page written either as a web archive
// or as the bytes it was received as. The writing ends after the dialog has closed; a
// failure is reported then, with its reason.
#pragma once

#include <string>

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GCancellable GCancellable;

namespace browser {

class SaveAsDialog {
 public:
  explicit SaveAsDialog(WebKitWebView* view);
  ~SaveAsDialog();  // writing still under way is abandoned
  SaveAsDialog(const SaveAsDialog&) = delete;
  SaveAsDialog& operator=(const SaveAsDialog&) = delete;

  // Asks where to save the page shown and starts writing it there; a cancel does nothing.
  // Throws BrowserError when no page is shown.
  void run();

 private:
  WebKitWebView* view_;
  GCancellable* cancellable_;
  std::string folder_;  // where the dialog was left, and opens next time
};

}  // namespace browser
