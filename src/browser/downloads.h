// Downloads of the view: a response the view cannot show, or one the site sends as an
// attachment, is saved where the user says in the save dialog, and never without asking. A
// download reports through the control's own events: its progress in the gauge, and what
// became of it in the status line.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"
#include "browser/save_location.h"

typedef struct _WebKitDownload WebKitDownload;
typedef struct _WebKitWebView WebKitWebView;

namespace browser {

class Downloads {
 public:
  Downloads(WebKitWebView* view, BrowserControl& control);
  // Downloads still under way end with the view.
  ~Downloads();

  void set_chooser(std::unique_ptr<SaveLocationChooser> chooser) { chooser_ = std::move(chooser); }

 private:
  struct Download;
  friend struct DownloadSignals;

  void start(WebKitDownload* download);
  void ask(Download& download, const std::string& suggested_name);
  void ask_next();
  void on_answer(std::optional<std::string> path);
  void save_to(Download& download, const std::string& path);
  void on_progress(Download& download);
  void on_failed(Download& download, const GError* error);
  void on_finished(Download& download);
  void forget(Download& download);

  WebKitWebView* view_;
  BrowserControl& control_;
  std::unique_ptr<SaveLocationChooser> chooser_;
  std::list<std::unique_ptr<Download>> downloads_;
  std::deque<Download*> waiting_;  // for a location; the first is being asked about
  EngineConnections connections_;
};

}  // namespace browser
