// A page's alert, confirm and prompt, and the question before leaving a page, as our own
// modal dialogs titled with the page's host. They do not hold up the program: the page waits
// for the answer, the window's loop runs on. From a page's second dialog on, the user may stop
// the page: it opens no more dialogs, and its script is ended with it.
#pragma once

#include <sigc++/trackable.h>

#include <functional>
#include <list>
#include <memory>

#include "browser/dialog_gate.h"
#include "browser/engine_connections.h"

typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class ScriptDialogs : public sigc::trackable {
 public:
  // stop_page ends the page once the user has chosen to stop it.
  ScriptDialogs(WebKitWebView* view, std::function<void()> stop_page);
  // A dialog still open is closed, as if cancelled.
  ~ScriptDialogs();

 private:
  struct Open;
  friend struct ScriptDialogSignals;

  void show(WebKitScriptDialog* dialog, bool offer_stop);
  void on_response(Open& open, int response);
  void close_answered();

  WebKitWebView* view_;
  std::function<void()> stop_page_;
  DialogGate gate_;
  std::list<std::unique_ptr<Open>> open_;
  EngineConnections connections_;
};

}  // namespace browser
