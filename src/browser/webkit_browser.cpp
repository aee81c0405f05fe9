#include "browser/webkit_browser.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <filesystem>

#include "browser/address_rules.h"
#include "browser/engine_folders.h"
#include "browser/find_dialog.h"
#include "browser/own_pages.h"
#include "browser/page_behaviour.h"
#include "browser/save_as_dialog.h"
#include "browser/text_pages.h"
#include "browser/web_context.h"
#include "config.h"
#include "platform/find_files_dialog.h"
#include "platform/translation.h"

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
        case WEBKIT_LOAD_REDIRECTED:
          self->on_load_redirected();
          break;
        case WEBKIT_LOAD_COMMITTED:
          self->on_load_committed();
          break;
        case WEBKIT_LOAD_FINISHED:
          self->on_load_finished();
          break;
      }
    });
  }

  static gboolean load_failed(WebKitWebView*, WebKitLoadEvent event, gchar* uri, GError* error,
                              gpointer data) {
    auto* self = static_cast<WebKitBrowser*>(data);
    Guarded([&] { self->on_load_failed(event == WEBKIT_LOAD_STARTED, uri, error); });
    return TRUE;
  }

  static void uri_changed(GObject*, GParamSpec*, gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_address_changed(); });
  }

  static void loading_changed(GObject*, GParamSpec*, gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_loading_changed(); });
  }

  static void title_changed(GObject*, GParamSpec*, gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->on_title_changed(); });
  }

  static void progress_changed(GObject*, GParamSpec*, gpointer data) {
    Guarded([&] { static_cast<WebKitBrowser*>(data)->progress_.estimate_changed(); });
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
                                WebKitPolicyDecisionType type, gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* self = static_cast<WebKitBrowser*>(data);
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!uri) return FALSE;
    const WebKitNavigationType how = webkit_navigation_action_get_navigation_type(action);
    bool refused = true;
    Guarded([&] {
      refused = !self->may_open(uri, how == WEBKIT_NAVIGATION_TYPE_BACK_FORWARD ||
                                         how == WEBKIT_NAVIGATION_TYPE_RELOAD);
      // Until its load is committed, the view's address is that of the page being left.
      if (!refused) self->opening_ = uri;
    });
    if (!refused) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
};

namespace {

WebKitWebContext* shared_context() {
  static WebKitWebContext* context = [] {
    WebKitWebContext* created = NewWebContext();
    RegisterTextPages(created);
    return created;
  }();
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
      widget_(Glib::wrap(GTK_WIDGET(view_))),
      progress_(view_, *this) {
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_zoom_text_only(settings, TRUE);
  webkit_settings_set_hardware_acceleration_policy(settings, acceleration_policy());

  connections_.connect(view_, "load-changed", G_CALLBACK(EngineSignals::load_changed), this);
  connections_.connect(view_, "load-failed", G_CALLBACK(EngineSignals::load_failed), this);
  connections_.connect(view_, "notify::uri", G_CALLBACK(EngineSignals::uri_changed), this);
  connections_.connect(view_, "notify::is-loading", G_CALLBACK(EngineSignals::loading_changed),
                       this);
  connections_.connect(view_, "notify::title", G_CALLBACK(EngineSignals::title_changed), this);
  connections_.connect(view_, "notify::estimated-load-progress",
                       G_CALLBACK(EngineSignals::progress_changed), this);
  connections_.connect(view_, "mouse-target-changed",
                       G_CALLBACK(EngineSignals::mouse_target_changed), this);
  connections_.connect(view_, "decide-policy", G_CALLBACK(EngineSignals::decide_policy), this);
  connections_.connect(webkit_web_view_get_back_forward_list(view_), "changed",
                       G_CALLBACK(EngineSignals::back_forward_changed), this);
  find_on_page_ = std::make_unique<FindOnPage>(view_);
  save_as_dialog_ = std::make_unique<SaveAsDialog>(view_);
  behaviour_ = std::make_unique<PageBehaviour>(view_, *this);
}

WebKitBrowser::~WebKitBrowser() {
  if (forget_asked_ != 0) g_source_remove(forget_asked_);
  behaviour_.reset();
  find_on_page_.reset();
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
      text_page_asked_ = TextPageUri(address.target);
      webkit_web_view_load_uri(view_, text_page_asked_.c_str());
      return;
    case ResolvedAddress::Kind::Load:
      if (asked_already(address.target)) return;
      abandoned_load_retries_ = kAbandonedLoadRetries;
      webkit_web_view_load_uri(view_, address.target.c_str());
      return;
  }
}

void WebKitBrowser::Navigate2(const std::string& URL) { Navigate(URL); }

// One Enter in the address box asks twice for the same address. Asked twice before it has
// taken the first request, the engine now and then drops both, right after start-up most
// of all, and loads the page shown again; the second request adds nothing to the first.
bool WebKitBrowser::asked_already(const std::string& target) {
  if (forget_asked_ != 0 && target == asked_this_turn_) return true;
  asked_this_turn_ = target;
  // Before anything else the loop does next: a busy loop may leave a plain idle waiting.
  if (forget_asked_ == 0)
    forget_asked_ = g_idle_add_full(
        G_PRIORITY_HIGH,
        [](gpointer data) {
          static_cast<WebKitBrowser*>(data)->forget_asked_ = 0;
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  return false;
}

void WebKitBrowser::GoBack() {
  if (!webkit_web_view_can_go_back(view_))
    throw BrowserError(_("There is no page to go back to."));
  webkit_web_view_go_back(view_);
}

void WebKitBrowser::GoForward() {
  if (!webkit_web_view_can_go_forward(view_))
    throw BrowserError(_("There is no page to go forward to."));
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
        throw BrowserError(_("The text size must be from 0 to 4."));
      webkit_web_view_set_zoom_level(view_, config::kTextZoomFactors[*pvaIn]);
      return;
    case OLECMDID_FIND:
      if (!find_files_dialog_) find_files_dialog_ = std::make_unique<platform::FindFilesDialog>();
      find_files_dialog_->present_over(*widget_);
      return;
    default:
      throw BrowserError(
          platform::FormatText(_("The browser control does not offer command %d."), cmdID));
  }
}

std::string WebKitBrowser::LocationURL() const {
  const gchar* uri = webkit_web_view_get_uri(view_);
  if (!uri) return {};
  return AddressShown(uri);
}

std::string WebKitBrowser::LocationName() const {
  const gchar* title = webkit_web_view_get_title(view_);
  if (title && *title) return title;
  return LocationURL();
}

Downloads& WebKitBrowser::downloads() { return behaviour_->downloads; }

void WebKitBrowser::SetFocus() { gtk_widget_grab_focus(GTK_WIDGET(view_)); }

bool WebKitBrowser::may_open(const char* uri, bool from_history) const {
  // Only the program shows "about:" pages; a page may not pass itself off as one.
  if (IsAboutPageAddress(uri)) return false;
  // A text page is opened by Navigate, and again from the engine's own history.
  if (AboutAddressOf(uri)) return from_history || text_page_asked_ == uri;
  return true;
}

void WebKitBrowser::on_load_started() {
  provisional_ = true;
  address_unsettled_ = false;
  const gchar* uri = webkit_web_view_get_uri(view_);
  loading_ = !opening_.empty() ? opening_ : uri ? uri : "";
  opening_.clear();
  progress_.load_started();
  // The status line keeps what our own page reports.
  if (behaviour_->error_pages.own_page_started()) return;
  status_kept_ = false;
  StatusTextChange.emit(_(config::kStatusOpening) + AddressShown(loading_) + "\u2026");
}

void WebKitBrowser::on_load_redirected() {
  const gchar* uri = webkit_web_view_get_uri(view_);
  loading_ = uri ? uri : "";
  StatusTextChange.emit(_(config::kStatusOpening) + AddressShown(loading_) + "\u2026");
}

void WebKitBrowser::on_load_committed() {
  provisional_ = false;
  abandoned_load_retries_ = 0;
  const gchar* uri = webkit_web_view_get_uri(view_);
  reported_address_ = uri ? uri : "";
  const bool refused = refused_by_engine();
  NavigateComplete2.emit();
  if (!refused) return;
  const std::string reason = RefusedLoadReason(loading_);
  report_failure(reason);
  behaviour_->error_pages.show_load_error(loading_, reason);
}

// The engine refuses some addresses, such as those on a restricted port, without a failure:
// it commits a blank page in their place.
bool WebKitBrowser::refused_by_engine() const {
  return IsBlankPage(reported_address_) && !loading_.empty() && !IsBlankPage(loading_);
}

void WebKitBrowser::on_load_finished() {
  provisional_ = false;
  progress_.navigation_ended();
  if (!status_kept_ && !behaviour_->error_pages.showing_own_page())
    StatusTextChange.emit(_(config::kStatusDone));
}

void WebKitBrowser::on_load_failed(bool before_commit, const char* uri, const GError* error) {
  // A load handed over to a download is no failure; the download reports itself.
  if (ErrorPages::BecameDownload(error)) {
    status_kept_ = true;
    return;
  }
  if (behaviour_->error_pages.still_explains(error)) return;
  if (asked_again(before_commit, uri, error)) return;
  abandoned_load_retries_ = 0;
  report_failure(error->message);
  behaviour_->error_pages.show_load_failure(uri, before_commit, error);
}

// Now and then the engine gives up a load by itself before anything came back, most often
// one it would have refused for its certificate, and says no more than that the operation
// was cancelled. Asked for again, the load reports what is really wrong.
bool WebKitBrowser::asked_again(bool before_commit, const char* uri, const GError* error) {
  if (!before_commit || abandoned_load_retries_ == 0 ||
      !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    return false;
  --abandoned_load_retries_;
  webkit_web_view_load_uri(view_, uri);
  return true;
}

void WebKitBrowser::report_failure(const std::string& reason) {
  status_kept_ = true;
  StatusTextChange.emit(reason);
}

// The engine moves within a page (an anchor, history.pushState) by changing the address
// without a load. Going back or forward within a page, it says it is loading and stops
// again without starting a load; a load of a new page, started here, changes the address
// the same way before it starts.
void WebKitBrowser::on_address_changed() {
  if (provisional_) return;
  if (webkit_web_view_is_loading(view_)) {
    address_unsettled_ = true;
    return;
  }
  report_same_document_navigation();
}

void WebKitBrowser::on_loading_changed() {
  if (webkit_web_view_is_loading(view_) || !address_unsettled_) return;
  address_unsettled_ = false;
  report_same_document_navigation();
}

void WebKitBrowser::report_same_document_navigation() {
  const gchar* uri = webkit_web_view_get_uri(view_);
  // An address that went back to the page's own, as a refused load leaves it, is no step;
  // nor is no address at all, which the view has once the window's close has ended its page.
  if (!uri || !*uri || reported_address_ == uri) return;
  reported_address_ = uri;
  NavigateComplete2.emit();
  progress_.navigation_ended();
}

// The page's name is seldom known when its load is committed; when it comes, it is the
// page's name for the caption.
void WebKitBrowser::on_title_changed() {
  const gchar* title = webkit_web_view_get_title(view_);
  if (title && *title) TitleChange.emit(title);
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
