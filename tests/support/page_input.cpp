#include "page_input.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <sstream>

#include "gui_support.h"

namespace testing_support {

std::optional<std::string> RunScript(WebKitWebView* view, const std::string& script) {
  struct Result {
    bool done = false;
    std::optional<std::string> text;
  };
  // Shared with the callback, which may come after a time-out.
  auto result = std::make_shared<Result>();
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer data) {
        std::unique_ptr<std::shared_ptr<Result>> held(static_cast<std::shared_ptr<Result>*>(data));
        Result& result = **held;
        if (JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr)) {
          gchar* text = jsc_value_to_string(value);
          result.text = text;
          g_free(text);
          g_object_unref(value);
        }
        result.done = true;
      },
      new std::shared_ptr<Result>(result));
  run_until([&] { return result->done; });
  return result->text;
}

void ClickButton(Gtk::Widget& widget, guint button, double x, double y) {
  GdkWindow* window = gtk_widget_get_window(widget.gobj());
  GdkDisplay* display = gdk_window_get_display(window);
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> event(gdk_event_new(type),
                                                               &gdk_event_free);
    GdkEventButton& press = event->button;
    press.window = GDK_WINDOW(g_object_ref(window));
    press.time = GDK_CURRENT_TIME;
    press.x = x;
    press.y = y;
    press.button = button;
    gdk_event_set_device(event.get(), gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event.get());
  }
}

void ClickElement(WebKitWebView* view, const std::string& id, guint button) {
  // In a function of its own, so that a page can be clicked more than once: a constant
  // declared at the top of one script is still declared for the next.
  std::istringstream middle(RunScript(view, "(() => { const r = document.getElementById('" + id +
                                                "').getBoundingClientRect();"
                                                "return (r.left + r.width / 2) + ' ' + "
                                                "(r.top + r.height / 2); })()")
                                .value_or("0 0"));
  double x = 0, y = 0;
  middle >> x >> y;
  ClickButton(*Glib::wrap(GTK_WIDGET(view)), button, x, y);
}

}  // namespace testing_support
