#include "page_input.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <sstream>

#include "page_script.h"

namespace testing_support {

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

void ClickElement(WebKitWebView* view, const std::string& id) {
  const std::string middle_of = "const r = document.getElementById('" + id +
                                "').getBoundingClientRect();"
                                "(r.left + r.width / 2) + ' ' + (r.top + r.height / 2)";
  std::istringstream middle(run_script(view, middle_of).value_or("0 0"));
  double x = 0, y = 0;
  middle >> x >> y;
  ClickButton(*Glib::wrap(GTK_WIDGET(view)), 1, x, y);
}

}  // namespace testing_support
