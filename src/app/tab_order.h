// The window's tab order: one sequence over all its controls, whatever frame holds them.
#pragma once

#include <gtkmm/widget.h>

#include <cstdint>
#include <vector>

namespace app {

class TabOrder {
 public:
  // Controls are added lowest tab index first. `target` is the widget of the control that
  // takes the focus (the address box's text field, not its drop-down arrow), so that one
  // press of Tab is one control.
  void add(Gtk::Widget& control, Gtk::Widget& target);

  // Gives the focus to the next control after the one holding `focus` (nullptr: before the
  // first) that takes it: enabled and shown. After the last comes the first again; false
  // when no control takes the focus.
  bool move(Gtk::Widget* focus, Gtk::DirectionType direction) const;

 private:
  struct Stop {
    Gtk::Widget* control;
    Gtk::Widget* target;
  };
  std::vector<Stop> stops_;
};

// Tab inside the page goes from element to element of the page; past its last (or, with
// Shift, its first) the engine gives the focus on to the window's next control. It may then
// hand the same key back to the window as one the page did not use; passed on again, that
// key would skip a control.
class PageTabs {
 public:
  explicit PageTabs(Gtk::Widget& page) : page_(page) {}

  // Called for each key press before the window handles it: true for a Tab that the page
  // has already used to give the focus away.
  bool already_used(const GdkEventKey& key, const Gtk::Widget* focus);

 private:
  Gtk::Widget& page_;
  uint32_t time_in_page_ = 0;  // of the last Tab press that went to the page
};

}  // namespace app
