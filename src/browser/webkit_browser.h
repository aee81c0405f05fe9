// The browser control on WebKitGTK: owns one web view and the control's own dialogs (find
// on page, Save As, Find Files) and page behaviour (error pages, downloads, new windows,
// script dialogs, keys), and turns the engine's signals into the control's four events.
#pragma once

#include <memory>
#include <string>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;

namespace platform {
class FindFilesDialog;
}

namespace browser {

class Downloads;
class FindDialog;
struct PageBehaviour;
class SaveAsDialog;

class WebKitBrowser : public BrowserControl {
 public:
  WebKitBrowser();
  ~WebKitBrowser() override;

  // Settles what the engine reads from the environment, once per process: call it first in
  // main, before any other thread runs and before the first WebKitBrowser.
  static void PrepareEngine();

  Gtk::Widget& widget() override { return *widget_; }
  void Navigate(const std::string& URL) override;
  void Navigate2(const std::string& URL) override;
  void GoBack() override;
  void GoForward() override;
  void Stop() override;
  void Refresh() override;
  void ExecWB(int32_t cmdID, int32_t cmdexecopt, std::optional<int32_t> pvaIn = {}) override;
  std::string LocationURL() const override;
  std::string LocationName() const override;
  void SetFocus() override;

  WebKitWebView* view() const { return view_; }
  Downloads& downloads();

 private:
  friend struct EngineSignals;

  void on_load_started();
  void on_load_committed();
  void on_title_changed();
  void on_load_finished();
  void on_load_failed(const std::string& reason);
  void on_progress_changed();
  void on_back_forward_changed();
  void on_link_hovered(const std::string& uri);

  WebKitWebView* view_;
  Gtk::Widget* widget_;
  std::string about_location_;  // the "about:" address whose markup the view shows
  std::string hovered_link_;
  bool load_failed_ = false;
  // How many more times a load asked for by Navigate is asked for again when the engine
  // abandons it before it is committed. Only those loads: they are plain requests, so
  // asking again changes nothing on the server, and the history gets no extra place.
  static constexpr int kAbandonedLoadRetries = 3;
  int abandoned_load_retries_ = 0;
  bool named_ = false;  // NavigateComplete2 has been reported with the page's title
  std::unique_ptr<platform::FindFilesDialog> find_files_dialog_;  // made when first asked for
  std::unique_ptr<FindDialog> find_dialog_;
  std::unique_ptr<SaveAsDialog> save_as_dialog_;
  std::unique_ptr<PageBehaviour> behaviour_;
  EngineConnections connections_;
};

}  // namespace browser
