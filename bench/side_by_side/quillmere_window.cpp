/*
 * Turns an entry of the app's control table into an area of the screen, which callers can then
 * click or grab.
 */
#include "quillmere_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/control_table.h"

// After gtkmm, which the control table brings.
#include <X11/keysym.h>

namespace bench {

Area ControlOnScreen(XScreen& screen, WindowId window, std::string_view name) {
  const auto spec = std::find_if(app::kControls.begin(), app::kControls.end(),
                                 [name](const app::ControlSpec& control) {
                                   // A control inside another container is passed over, since its
                                   // place is used below as an offset from the window's own
                                   // corner.
                                   return control.name == name && control.container == app::kForm;
                                 });
  if (spec == app::kControls.end())
    throw std::logic_error("no control " + std::string(name) + " on the window itself");
  const app::Rect place = app::pixels(*spec);
  return screen.on_screen(window, {place.left, place.top, place.width, place.height});
}

void EmptyAddressBox(XScreen& screen) {
  screen.key(XK_End);
  for (int i = 0; i < 200; ++i) screen.key(XK_BackSpace);
}

// Integer division rounds down: left 10 and width 5 give 12.
int MiddleX(const Area& area) { return area.left + area.width / 2; }
int MiddleY(const Area& area) { return area.top + area.height / 2; }

}  // namespace bench
