#include "app/control_area.h"

namespace app {

void ControlArea::place(Gtk::Widget& control, const Rect& rect) {
  control.set_size_request(rect.width, rect.height);
  put(control, rect.left, rect.top);
}

void ControlArea::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

void ControlArea::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

ControlFrame::ControlFrame(const Glib::ustring& caption) : Gtk::Frame(caption) {
  add(area_);
}

void ControlFrame::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Frame::on_size_allocate(allocation);
  // The frame draws its border and caption; its controls are placed over the whole of it.
  area_.size_allocate(allocation);
}

void ControlFrame::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

void ControlFrame::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

}  // namespace app
