// Surfaces that hold controls at fixed rectangles.
#pragma once

#include <gtkmm/fixed.h>
#include <gtkmm/frame.h>

namespace app {

struct Rect {
  int left, top, width, height;  // pixels, from the container's top-left corner
};

class ControlArea : public Gtk::Fixed {
 public:
  void place(Gtk::Widget& control, const Rect& rect);

 protected:
  // The area is as large as it was made, whatever its controls ask for: a status text
  // longer than the window runs past the edge instead of widening the window.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
};

// A captioned frame whose controls are placed from its own top-left corner, caption row
// included, so that their rectangles are the same as in the layout.
class ControlFrame : public Gtk::Frame {
 public:
  explicit ControlFrame(const Glib::ustring& caption);
  ControlArea& area() { return area_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  // The frame's size is its rectangle alone, whatever its caption and border would ask for.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  ControlArea area_;
};

}  // namespace app
