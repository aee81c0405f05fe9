#include "browser/webkit_browser.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <cmath>
#include <filesystem>

#include "browser/address_rules.h"
#include "browser/engine_folders.h"
#include "browser/find_dialog.h"
#include "browser/page_behaviour.h"
#include "browser/save_as_dialog.h"
#include "browser/web_context.h"
#include "config.h"
#include "platform/find_files_dialog.h"

namespace browser {

// The engine calls plain C functions; each hands its signal to the browser, and no
// failure may cross back into the engine's C code.
struct EngineSignals {
  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<WebKitBrowser*>(data);
    Guarded([&] {
      switch (event) {
        case WEBKIT_LOAD_STARTED:
          self->on_load_started();
          break;
        case WEBKIT_LOAD_COMMITTED:
          self->on_load_committed();
          break;
        case WEBKIT_LOAD_FINISHED:
          self->on_load_finished();
          break;
        case WEBKIT_LOAD_REDIRECTED:
          break;
      }
    });
  }

  static gboolean load_failed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error,
                              gpointer data) {
    // A load handed over to a download is no failure; the download reports itself.
    if (ErrorPages::BecameDownload(error)) return TRUE;
    auto* self = static_cast<WebKitBrowser*>(data);
    // The engine may also give up a load it has just reported as refused for its
    // certificate; the page that explains the refusal stays, and so does its status.
    const bool abandoned = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    if (abandoned && self->behaviour_->error_pages.showing_own_page()) return TRUE;
    // Now and then the engine gives up a load by itself before anything came back, most
    // often one it would have refused for its certificate, and says no more than that the
    // operation was cancelled. Asked for again, the load reports what is really wrong.
    if (abandoned && event == WEBKIT_LOAD_STARTED && self->abandoned_load_retries_ > 0) {
      --self->abandoned_load_retries_;
      webkit_web_view_load_uri(self->view_, uri);
      return TRUE;
    }
    self->abandoned_load_retries_ = 0;
    Guarded([&] {
      self->on_load_failed(error->message);
      self->behaviour_->error_pages.show_load_failure(uri, event == WEBKIT_LOAD_STARTED, error);
    });
    return TRUE;
  }

  static void title_changed(GObject*, GParamSpec*, gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_title_changed(); });
  }

  static void progress_changed(GObject*, GParamSpec*, gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_progress_changed(); });
  }

  static void back_forward_changed(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer,
                                   gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_back_forward_changed(); });
  }

  static void mouse_target_changed(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer data) {
    const gchar* link = webkit_hit_test_result_context_is_link(hit)
                            ? webkit_hit_test_result_get_link_uri(hit)
                            : nullptr;
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_link_hovered(link ? link : ""); });
  }

  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Only the program shows "about:" pages; a page may not pass itself off as one.
    if (uri && IsAboutPageAddress(uri)) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    return FALSE;
  }
};

namespace {

WebKitWebContext* shared_context() {
  static WebKitWebContext* context = NewWebContext();
  return context;
}

bool has_gpu_render_node() {
  static const bool found = [] {
    std::error_code error;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", error))
      if (node.path().filename().string().starts_with("renderD")) return true;
    return false;
  }();
  return found;
}

// Compositing on the GPU pays only where there is one; without a render node the engine
// would emulate it in software, which makes the first page slower and the memory larger.
WebKitHardwareAccelerationPolicy acceleration_policy() {
  return has_gpu_render_node() ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                               : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
}

}  // namespace

void WebKitBrowser::PrepareEngine() {
  // Without a GPU the engine's DMA-BUF renderer can only fall back to buffers in shared
  // memory, and the engine's own shared-memory renderer shows the first page sooner (by a
  // tenth, measured side by side). A choice the user made in the environment stands.
  if (!has_gpu_render_node()) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
  PrepareEngineFolders();
}

WebKitBrowser::WebKitBrowser()
    : view_(WEBKIT_WEB_VIEW(g_object_ref_sink(webkit_web_view_new_with_context(shared_context())))),
      widget_(Glib::wrap(GTK_WIDGET(view_))) {
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_zoom_text_only(settings, TRUE);
  webkit_settings_set_hardware_acceleration_policy(settings, acceleration_policy());

  connections_.connect(view_, "load-changed", G_CALLBACK(EngineSignals::load_changed), this);
  connections_.connect(view_, "load-failed", G_CALLBACK(EngineSignals::load_failed), this);
  connections_.connect(view_, "notify::title", G_CALLBACK(EngineSignals::title_changed), this);
  connections_.connect(view_, "notify::estimated-load-progress",
                       G_CALLBACK(EngineSignals::progress_changed), this);
  connections_.connect(view_, "mouse-target-changed",
                       G_CALLBACK(EngineSignals::mouse_target_changed), this);
  connections_.connect(view_, "decide-policy", G_CALLBACK(EngineSignals::decide_policy), this);
  connections_.connect(webkit_web_view_get_back_forward_list(view_), "changed",
                       G_CALLBACK(EngineSignals::back_forward_changed), this);
  find_dialog_ = std::make_unique<FindDialog>(view_);
  save_as_dialog_ = std::make_unique<SaveAsDialog>(view_);
  behaviour_ = std::make_unique<PageBehaviour>(view_, *this);
}

WebKitBrowser::~WebKitBrowser() {
  behaviour_.reset();
  find_dialog_.reset();
  save_as_dialog_.reset();
  connections_.disconnect_all();
  gtk_widget_destroy(GTK_WIDGET(view_));
  g_object_unref(view_);
}

void WebKitBrowser::Navigate(const std::string& URL) {
  const ResolvedAddress address = ResolveAddress(URL);
  switch (address.kind) {
    case ResolvedAddress::Kind::Nothing:
      return;
    case ResolvedAddress::Kind::AboutPage:
      about_location_ = address.target;
      webkit_web_view_load_html(view_, std::string(AboutPageMarkup(address.target)).c_str(),
                                nullptr);
      return;
    case ResolvedAddress::Kind::Load:
      about_location_.clear();
      abandoned_load_retries_ = kAbandonedLoadRetries;
      webkit_web_view_load_uri(view_, address.target.c_str());
      return;
  }
}

void WebKitBrowser::Navigate2(const std::string& URL) { Navigate(URL); }

void WebKitBrowser::GoBack() {
  if (!webkit_web_view_can_go_back(view_)) throw BrowserError("There is no page to go back to.");
  webkit_web_view_go_back(view_);
}

void WebKitBrowser::GoForward() {
  if (!webkit_web_view_can_go_forward(view_))
    throw BrowserError("There is no page to go forward to.");
  webkit_web_view_go_forward(view_);
}

void WebKitBrowser::Stop() { webkit_web_view_stop_loading(view_); }

void WebKitBrowser::Refresh() { webkit_web_view_reload(view_); }

void WebKitBrowser::ExecWB(int32_t cmdID, int32_t, std::optional<int32_t> pvaIn) {
  switch (cmdID) {
    case OLECMDID_SAVEAS:
      save_as_dialog_->run();
      return;
    case OLECMDID_CUT:
      webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_CUT);
      return;
    case OLECMDID_COPY:
      webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_COPY);
      return;
    case OLECMDID_PASTE:
      webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_PASTE);
      return;
    case OLECMDID_SELECTALL:
      webkit_web_view_execute_editing_command(view_, WEBKIT_EDITING_COMMAND_SELECT_ALL);
      return;
    case OLECMDID_ZOOM:
      if (!pvaIn || *pvaIn < 0 || *pvaIn >= static_cast<int32_t>(config::kTextZoomFactors.size()))
        throw BrowserError("The text size must be from 0 to 4.");
      webkit_web_view_set_zoom_level(view_, config::kTextZoomFactors[*pvaIn]);
      return;
    case OLECMDID_FIND:
      if (!find_files_dialog_) find_files_dialog_ = std::make_unique<platform::FindFilesDialog>();
      find_files_dialog_->present_over(*widget_);
      return;
    default:
      throw BrowserError("The browser control does not offer command " + std::to_string(cmdID) +
                         ".");
  }
}

std::string WebKitBrowser::LocationURL() const {
  const gchar* uri = webkit_web_view_get_uri(view_);
  if (!uri) return {};
  if (!about_location_.empty() && g_str_equal(uri, "about:blank")) return about_location_;
  return uri;
}

std::string WebKitBrowser::LocationName() const {
  const gchar* title = webkit_web_view_get_title(view_);
  if (title && *title) return title;
  return LocationURL();
}

Downloads& WebKitBrowser::downloads() { return behaviour_->downloads; }

void WebKitBrowser::SetFocus() { gtk_widget_grab_focus(GTK_WIDGET(view_)); }

void WebKitBrowser::on_load_started() {
  // The status line keeps what our own page reports.
  if (behaviour_->error_pages.own_page_started()) return;
  load_failed_ = false;
  StatusTextChange.emit(std::string(config::kStatusOpening) + LocationURL() + "\u2026");
}

void WebKitBrowser::on_load_committed() {
  abandoned_load_retries_ = 0;
  const gchar* title = webkit_web_view_get_title(view_);
  named_ = title && *title;
  NavigateComplete2.emit();
}

// A page's name is seldom known when its load is committed. When it arrives, the completed
// navigation is reported once more, so that the window is captioned with the page's name;
// its recording finds the entry already there.
void WebKitBrowser::on_title_changed() {
  const gchar* title = webkit_web_view_get_title(view_);
  if (named_ || !title || !*title) return;
  named_ = true;
  NavigateComplete2.emit();
}

void WebKitBrowser::on_load_finished() {
  ProgressChange.emit(-1, 10000);
  if (!load_failed_ && !behaviour_->error_pages.showing_own_page())
    StatusTextChange.emit(std::string(config::kStatusDone));
}

void WebKitBrowser::on_load_failed(const std::string& reason) {
  load_failed_ = true;
  StatusTextChange.emit(reason);
}

void WebKitBrowser::on_progress_changed() {
  const double progress = webkit_web_view_get_estimated_load_progress(view_);
  ProgressChange.emit(static_cast<int32_t>(std::lround(progress * 10000)), 10000);
}

void WebKitBrowser::on_back_forward_changed() {
  CommandStateChange.emit(CSC_NAVIGATEBACK, webkit_web_view_can_go_back(view_));
  CommandStateChange.emit(CSC_NAVIGATEFORWARD, webkit_web_view_can_go_forward(view_));
}

void WebKitBrowser::on_link_hovered(const std::string& uri) {
  if (uri == hovered_link_) return;
  hovered_link_ = uri;
  StatusTextChange.emit(uri);
}

}  // namespace browser
