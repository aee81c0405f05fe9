// The control's Save As: the desktop's modal save dialog, then the page shown written either
// as a web archive or as the bytes it was received as. Only a page that has arrived whole is
// saved, and only the page that was shown when the dialog opened. The writing ends after the
// dialog has closed; a failure is reported then, with its reason.
#pragma once

#include <optional>
#include <string>

#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebResource WebKitWebResource;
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
  friend struct SaveAsSignals;
  struct Choice {
    std::string path;
    std::size_t kind;
  };
  std::optional<Choice> choose(std::string name);
  bool may_replace(const std::string& path);
  void write(const Choice& choice, WebKitWebResource* page);
  void on_committed();
  void on_shown_finished(WebKitWebResource* resource);
  void on_shown_failed(WebKitWebResource* resource);

  WebKitWebView* view_;
  GCancellable* cancellable_;
  std::string folder_;  // where the dialog was left, and opens next time
  // The main resource of the page shown: the view's own changes as soon as the next page is
  // asked for, long before that page is shown. Whether it has arrived to its end, and whether
  // it failed on the way (stopped, or cut off).
  WebKitWebResource* shown_ = nullptr;
  bool shown_whole_ = false;
  bool shown_failed_ = false;
  EngineConnections connections_;
  EngineConnections shown_connection_;
};

}  // namespace browser
