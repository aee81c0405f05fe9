#include "app/tab_order.h"

#include <algorithm>

namespace app {

bool TabOrder::move(Gtk::Widget* focus, Gtk::DirectionType direction) const {
  std::vector<Gtk::Widget*> order = controls_;
  if (direction == Gtk::DIR_TAB_BACKWARD) std::reverse(order.begin(), order.end());

  auto next = order.begin();
  if (focus) {
    next = std::find_if(order.begin(), order.end(), [focus](Gtk::Widget* control) {
      return focus == control || focus->is_ancestor(*control);
    });
    if (next == order.end()) return false;
    if ((*next)->child_focus(direction)) return true;
    ++next;
  }
  return std::any_of(next, order.end(),
                     [direction](Gtk::Widget* control) { return control->child_focus(direction); });
}

}  // namespace app
