/*
 * Puts the control's own pages into the view and keeps track of which one is there. show notes the
 * kind in pending_ and loads the page; when that load starts, own_page_started moves the kind to
 * current_, which decide_policy consults. For a page whose process ended, remember_ended_page
 * first saves the addresses and the back and forward list, and ended_page_committed puts the list
 * back once our page has taken over. That makes the ended page the list's current item, which a
 * reload then loads again.
 */
#include "browser/error_pages.h"

#include <webkit2/webkit2.h>

#include "browser/own_pages.h"
#include "config.h"
#include "platform/translation.h"

namespace browser {

struct ErrorPageSignals {
  static gboolean tls_errors(WebKitWebView*, gchar* uri, GTlsCertificate*,
                             GTlsCertificateFlags errors, gpointer data) {
    auto* self = static_cast<ErrorPages*>(data);
    Guarded([&] {
      std::string status(_(config::kStatusCertificate));
      // Each problem is followed by a space, and pop_back takes the last one off again.
      for (const std::string& problem : CertificateProblems(errors)) status += problem + " ";
      status.pop_back();
      self->show(ErrorPages::Kind::Certificate, CertificateErrorPage(uri, errors), uri);
      self->control_.StatusTextChange.emit(status);
    });
    // Returned even when building the page threw: the refusal counts as handled, and the engine
    // does not go on to report it as a load failure.
    return TRUE;
  }

  static void terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                         gpointer data) {
    // Our own request to end the process is no crash to report.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    auto* self = static_cast<ErrorPages*>(data);
    Guarded([&] {
      // The argument is evaluated before show_ended runs, so the address and the list are read
      // before our page replaces them.
      self->show_ended(self->remember_ended_page(),
                       reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? PageEnd::OutOfMemory
                                                                          : PageEnd::Crashed);
    });
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<ErrorPages*>(data);
    if (event == WEBKIT_LOAD_COMMITTED) Guarded([&] { self->ended_page_committed(); });
  }

  static gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* self = static_cast<ErrorPages*>(data);
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // Our Reload link reloads the page whose process ended; nothing else may use that address.
    if (uri && kReloadLink == uri) {
      webkit_policy_decision_ignore(decision);
      // The link works only from the page shown for an ended process and only on a user's action.
      // In other cases the navigation is dropped without a word, as the address leads nowhere.
      if (self->current_ == ErrorPages::Kind::Ended &&
          webkit_navigation_action_is_user_gesture(action))
        Guarded([&] { self->control_.Refresh(); });
      return TRUE;
    }
    // Reloading our page itself would show nothing: the ended page is loaded again.
    if (self->current_ == ErrorPages::Kind::Ended &&
        webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD) {
      webkit_policy_decision_ignore(decision);
      WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
      // The current item is null when the list is empty; the reload is then ignored and our page
      // stays.
      if (WebKitBackForwardListItem* ended = webkit_back_forward_list_get_current_item(list))
        webkit_web_view_go_to_back_forward_list_item(view, ended);
      return TRUE;
    }
    return FALSE;
  }
};

ErrorPages::ErrorPages(WebKitWebView* view, BrowserControl& control)
    : view_(view), control_(control) {
  connections_.connect(view_, "load-failed-with-tls-errors",
                       G_CALLBACK(ErrorPageSignals::tls_errors), this);
  connections_.connect(view_, "web-process-terminated", G_CALLBACK(ErrorPageSignals::terminated),
                       this);
  connections_.connect(view_, "load-changed", G_CALLBACK(ErrorPageSignals::load_changed), this);
  connections_.connect(view_, "decide-policy", G_CALLBACK(ErrorPageSignals::decide_policy), this);
}

ErrorPages::~ErrorPages() {
  // Handlers go first, since load_changed uses history_, which is released next.
  connections_.disconnect_all();
  forget_history();
}

bool ErrorPages::BecameDownload(const GError* error) {
  return g_error_matches(error, WEBKIT_POLICY_ERROR,
                         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
}

// When pending_ is set, a page of ours is already on its way, such as the certificate page from
// tls_errors, and a second one must not replace it.
void ErrorPages::show_load_failure(const std::string& address, bool before_commit,
                                   const GError* error) {
  // A stopped load, and a failure after part of the page is shown, leave the view as it is.
  if (!before_commit || pending_ != Kind::None ||
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      BecameDownload(error))
    return;
  show_load_error(address, error->message);
}

void ErrorPages::show_load_error(const std::string& address, const std::string& reason) {
  show(Kind::LoadError, LoadErrorPage(address, reason), address.c_str());
}

// Both conditions count: a cancelled load with no page of ours has nothing explaining it, and
// another error is a failure of its own.
bool ErrorPages::still_explains(const GError* error) const {
  return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) && showing_own_page();
}

// Has to be called for every load start, ordinary ones included. After show(Ended) the first start
// sets current_ to Ended and returns true; the next finds pending_ at None, clears current_ and
// returns false, and reloads behave as usual again.
bool ErrorPages::own_page_started() {
  current_ = pending_;
  pending_ = Kind::None;
  return current_ != Kind::None;
}

void ErrorPages::stop_page() {
  const EndedPage page = remember_ended_page();
  // The engine reports this end as our own request, which shows nothing by itself.
  webkit_web_view_terminate_web_process(view_);
  show_ended(page, PageEnd::Stopped);
}

// Drops a list saved earlier before taking a new one, as history_ owns its reference. A view
// without an address gives "about:blank".
ErrorPages::EndedPage ErrorPages::remember_ended_page() {
  forget_history();
  history_ = webkit_web_view_get_session_state(view_);
  const gchar* uri = webkit_web_view_get_uri(view_);
  return {control_.LocationURL(), uri ? uri : "about:blank"};
}

void ErrorPages::show_ended(const EndedPage& page, PageEnd why) {
  // Indexed by the value of PageEnd, so the order here must follow its enumerators.
  static constexpr const char* kStatus[] = {
      config::kStatusPageCrashed, config::kStatusPageOutOfMemory, config::kStatusPageStopped};
  show(Kind::Ended, CrashPage(page.address, why), page.content_address.c_str());
  control_.StatusTextChange.emit(_(kStatus[static_cast<int>(why)]));
}

// Acts only when the page for an ended process is the current one, so the commit of another load
// leaves the saved list alone. The list is released after use, and a later commit cannot restore
// it a second time.
void ErrorPages::ended_page_committed() {
  if (current_ != Kind::Ended || !history_) return;
  webkit_web_view_restore_session_state(view_, history_);
  forget_history();
}

void ErrorPages::forget_history() {
  if (history_) webkit_web_view_session_state_unref(history_);
  history_ = nullptr;
}

void ErrorPages::show(Kind kind, const std::string& html, const char* content_address) {
  // Set before the load is requested, so that own_page_started finds the kind whenever the engine
  // reports the start.
  pending_ = kind;
  webkit_web_view_load_alternate_html(view_, html.c_str(), content_address, nullptr);
}

}  // namespace browser
