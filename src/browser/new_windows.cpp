#include "browser/new_windows.h"

#include <webkit2/webkit2.h>

#include "browser/address_rules.h"

namespace browser {

struct NewWindowSignals {
  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<NewWindows*>(data);
    if (!webkit_navigation_action_is_user_gesture(action)) return nullptr;
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = webkit_uri_request_get_uri(request);
    // A blank window has nothing to show, and a script address would run in this page.
    if (!uri || !*uri || g_str_equal(uri, "about:blank") ||
        g_ascii_strncasecmp(uri, "javascript:", 11) == 0 || IsAboutPageAddress(uri))
      return nullptr;
    webkit_web_view_load_request(self->view_, request);
    return nullptr;
  }
};

NewWindows::NewWindows(WebKitWebView* view) : view_(view) {
  connections_.connect(view_, "create", G_CALLBACK(NewWindowSignals::create), this);
}

void RestrictPages(WebKitWebView* view) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
}

}  // namespace browser
