#include "browser/new_windows.h"

#include <webkit2/webkit2.h>

#include "browser/address_rules.h"

namespace browser {

struct NewWindowSignals {
  static GtkWidget* create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto* self = static_cast<NewWindows*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* uri = webkit_uri_request_get_uri(request);
    if (!uri) return nullptr;
    // An item of the context menu is no gesture the page saw; what it asks for is known.
    if (!webkit_navigation_action_is_user_gesture(action) && self->offered_.erase(uri) == 0)
      return nullptr;
    // A blank window has nothing to show, and a script address would run in this page.
    if (!*uri || g_str_equal(uri, "about:blank") ||
        g_ascii_strncasecmp(uri, "javascript:", 11) == 0 || IsAboutPageAddress(uri))
      return nullptr;
    webkit_web_view_load_request(self->view_, request);
    return nullptr;
  }

  static gboolean context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                               WebKitHitTestResult* hit, gpointer data) {
    auto* self = static_cast<NewWindows*>(data);
    Guarded([&] {
      self->offered_.clear();
      for (const gchar* uri : {webkit_hit_test_result_get_link_uri(hit),
                               webkit_hit_test_result_get_image_uri(hit),
                               webkit_hit_test_result_get_media_uri(hit)})
        if (uri) self->offered_.insert(uri);
    });
    // A frame's address is not known here, so its page could not be told from one that a
    // page asks for by itself.
    for (GList* item = webkit_context_menu_get_items(menu); item;) {
      GList* next = item->next;
      auto* entry = static_cast<WebKitContextMenuItem*>(item->data);
      if (webkit_context_menu_item_get_stock_action(entry) ==
          WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW)
        webkit_context_menu_remove(menu, entry);
      item = next;
    }
    return FALSE;
  }
};

NewWindows::NewWindows(WebKitWebView* view) : view_(view) {
  connections_.connect(view_, "create", G_CALLBACK(NewWindowSignals::create), this);
  connections_.connect(view_, "context-menu", G_CALLBACK(NewWindowSignals::context_menu), this);
}

void RestrictPages(WebKitWebView* view) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
}

}  // namespace browser
