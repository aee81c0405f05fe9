#include "browser/page_printing.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "browser/browser_control.h"
#include "platform/translation.h"

namespace browser {

struct PrintSignals {
  // The page's own request is shown as the user's is.
  static gboolean page_asks(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    Guarded([&] { static_cast<PagePrinting*>(data)->run_dialog(operation); });
    return TRUE;
  }

  // Printing goes on after the dialog has closed; whatever fails then is reported on its own.
  static void failed(WebKitPrintOperation*, GError* error, gpointer) {
    Guarded([&] {
      throw BrowserError(
          // Translators: why follows.
          platform::FormatText(_("The page could not be printed: %s"), error->message));
    });
  }
};

PagePrinting::PagePrinting(WebKitWebView* view) : view_(view) {
  connections_.connect(view_, "print", G_CALLBACK(PrintSignals::page_asks), this);
}

void PagePrinting::print() {
  WebKitPrintOperation* operation = webkit_print_operation_new(view_);
  run_dialog(operation);
  // The engine holds the operation for as long as it prints.
  g_object_unref(operation);
}

void PagePrinting::run_dialog(WebKitPrintOperation* operation) {
  g_signal_connect(operation, "failed", G_CALLBACK(PrintSignals::failed), nullptr);
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  webkit_print_operation_run_dialog(
      operation, gtk_widget_is_toplevel(toplevel) ? GTK_WINDOW(toplevel) : nullptr);
}

}  // namespace browser
