#include "app/tab_order.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>

namespace app {
namespace {

bool takes_focus(const Gtk::Widget& target) {
  return target.is_sensitive() && target.is_visible() && target.get_can_focus();
}

bool is_tab(const GdkEventKey& key) {
  return key.keyval == GDK_KEY_Tab || key.keyval == GDK_KEY_ISO_Left_Tab ||
         key.keyval == GDK_KEY_KP_Tab;
}

bool within(const Gtk::Widget* focus, Gtk::Widget& control) {
  return focus && (focus == &control || focus->is_ancestor(control));
}

}  // namespace

void TabOrder::add(Gtk::Widget& control, Gtk::Widget& target) {
  stops_.push_back({&control, &target});
}

bool TabOrder::move(Gtk::Widget* focus, Gtk::DirectionType direction) const {
  const auto count = static_cast<std::ptrdiff_t>(stops_.size());
  if (count == 0) return false;
  const auto held = std::find_if(stops_.begin(), stops_.end(), [focus](const Stop& stop) {
    return within(focus, *stop.control);
  });
  const std::ptrdiff_t step = direction == Gtk::DIR_TAB_BACKWARD ? -1 : 1;
  // From before the first control, the first one forwards is the first of the order and the
  // first one backwards the last.
  std::ptrdiff_t at = held != stops_.end() ? held - stops_.begin() : (step > 0 ? -1 : count);
  for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
    at = ((at + step) % count + count) % count;
    if (!takes_focus(*stops_[at].target)) continue;
    stops_[at].target->grab_focus();
    return true;
  }
  return false;
}

bool PageTabs::already_used(const GdkEventKey& key, const Gtk::Widget* focus) {
  // Events made by the program itself carry no time and cannot be told apart.
  if (!is_tab(key) || key.time == 0) return false;
  if (within(focus, page_)) {
    time_in_page_ = key.time;
    return false;
  }
  const bool used = key.time == time_in_page_;
  time_in_page_ = 0;
  return used;
}

}  // namespace app
