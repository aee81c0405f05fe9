#include "browser/page_process.h"

#include <webkit2/webkit2.h>

namespace browser {
namespace {

// The window hides only when it closes, and the view with it; the page is then done with.
void unmapped(GtkWidget* view, gpointer) {
  GtkWidget* window = gtk_widget_get_toplevel(view);
  if (gtk_widget_is_toplevel(window) && !gtk_widget_get_visible(window))
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(view));
}

}  // namespace

PageProcess::PageProcess(WebKitWebView* view) {
  connections_.connect(view, "unmap", G_CALLBACK(unmapped), nullptr);
}

}  // namespace browser
