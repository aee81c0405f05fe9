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

void ClickElement(WebKitWebView* view, const std::string& id, guint button) {
  // In a function of its own, so that a page can be clicked more than once: a constant
  // declared at the top of one script is still declared for the next.
  std::istringstream middle(run_script(view, "(() => { const r = document.getElementById('" +
                                                 id +
                                                 "').getBoundingClientRect();"
                                                 "return (r.left + r.width / 2) + ' ' + "
                                                 "(r.top + r.height / 2); })()")
                                .value_or("0 0"));
  double x = 0, y = 0;
  middle >> x >> y;
  ClickButton(*Glib::wrap(GTK_WIDGET(view)), button, x, y);
}

}  // namespace testing_support
