// What screen readers are told about the window's controls beyond what GTK tells them itself.
#pragma once

#include <gtkmm/label.h>

namespace app {

// The control is named by the label beside it, as a sighted user reads it, not by its text.
void NameByLabel(Gtk::Widget& control, const Gtk::Label& label);

// The label is the window's status bar: screen readers find it as one and hear its changes.
void MarkAsStatusBar(Gtk::Label& label);

}  // namespace app
