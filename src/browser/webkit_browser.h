// The browser control on WebKitGTK: owns one web view and the control's own dialogs (find
// on page, Save As, Find Files) and page behaviour (error pages, downloads, new windows,
// script dialogs, keys), and turns the engine's signals into the control's events.
#pragma once

#include <memory>
#include <string>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"
#include "browser/progress_reports.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _GError GError;

namespace platform {
class FindFilesDialog;
}

namespace browser {

class Downloads;
class FindOnPage;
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

  bool may_open(const char* uri, bool from_history) const;
  bool asked_already(const std::string& target);
  void on_load_started();
  void on_load_redirected();
  void on_load_committed();
  void on_load_finished();
  void on_load_failed(bool before_commit, const char* uri, const GError* error);
  bool asked_again(bool before_commit, const char* uri, const GError* error);
  void report_failure(const std::string& reason);
  bool refused_by_engine() const;
  void on_address_changed();
  void on_loading_changed();
  void report_same_document_navigation();
  void on_title_changed();
  void on_back_forward_changed();
  void on_link_hovered(const std::string& uri);

  WebKitWebView* view_;
  Gtk::Widget* widget_;
  // The text page Navigate asked for last: the one text page the engine may open anew.
  std::string text_page_asked_;
  // What Navigate was asked for since the main loop last ran, and the idle source that
  // forgets it.
  std::string asked_this_turn_;
  guint forget_asked_ = 0;
  // The URI of the navigation the engine decided on last, and of the main frame's load in
  // flight (what the engine loads, not yet the view's address).
  std::string opening_;
  std::string loading_;
  // A main-frame load has started and not yet been committed: the address the view shows
  // meanwhile is reported by the commit.
  bool provisional_ = false;
  // The address changed while the engine was loading, without a load of its own yet: a
  // step within the page, unless a load starts.
  bool address_unsettled_ = false;
  std::string reported_address_;  // the view's URI at the last NavigateComplete2
  std::string hovered_link_;
  // The status line keeps what was said of this load: why it failed, or the download it
  // became, which reports itself, perhaps before the load's end arrives.
  bool status_kept_ = false;
  // How many more times a load asked for by Navigate is asked for again when the engine
  // abandons it before it is committed. Only those loads: they are plain requests, so
  // asking again changes nothing on the server, and the history gets no extra place.
  static constexpr int kAbandonedLoadRetries = 3;
  int abandoned_load_retries_ = 0;
  std::unique_ptr<platform::FindFilesDialog> find_files_dialog_;  // made when first asked for
  std::unique_ptr<FindOnPage> find_on_page_;
  std::unique_ptr<SaveAsDialog> save_as_dialog_;
  std::unique_ptr<PageBehaviour> behaviour_;
  ProgressReports progress_;
  EngineConnections connections_;
};

}  // namespace browser
