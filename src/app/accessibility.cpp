/*
 * Writes names and roles straight to the controls' ATK objects; a name is the label's text at the
 * time of the call.
 */
#include "app/accessibility.h"

namespace app {

void NameByLabel(Gtk::Widget& control, const Gtk::Label& label) {
  atk_object_set_name(gtk_widget_get_accessible(control.gobj()), label.get_text().c_str());
}

void MarkAsStatusBar(Gtk::Label& label) {
  atk_object_set_role(gtk_widget_get_accessible(GTK_WIDGET(label.gobj())), ATK_ROLE_STATUSBAR);
}

}  // namespace app
