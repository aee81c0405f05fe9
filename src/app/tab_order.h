// The window's tab order: one sequence over all its controls, whatever frame holds them.
#pragma once

#include <gtkmm/widget.h>

#include <vector>

namespace app {

class TabOrder {
 public:
  // Controls are added lowest tab index first.
  void add(Gtk::Widget& control) { controls_.push_back(&control); }

  // Moves the focus from the control holding `focus` (nullptr: from before the first) to
  // the next one that takes it; false when the end is reached. A control that holds more
  // than one place, such as the page, is first asked to move within itself.
  bool move(Gtk::Widget* focus, Gtk::DirectionType direction) const;

 private:
  std::vector<Gtk::Widget*> controls_;
};

}  // namespace app
