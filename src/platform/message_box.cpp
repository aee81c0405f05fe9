/*
 * Shows a modal GTK message box above the program's active window, if any, and waits for an
 * answer.
 */
#include "platform/message_box.h"

#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

namespace platform {
namespace {

Gtk::Window* active_window() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->is_active()) return window;
  return nullptr;
}

}  // namespace

void MsgBox(const std::string& Prompt, const std::string& Title) {
  // The false has Prompt shown as plain text, not markup.
  Gtk::MessageDialog box(Prompt, false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_OK, true);
  if (Gtk::Window* parent = active_window()) box.set_transient_for(*parent);
  box.set_title(Title);
  box.run();
}

}  // namespace platform
