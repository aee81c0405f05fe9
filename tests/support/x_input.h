// Real key presses and mouse clicks: xdotool makes them with the X server's test extension,
// so they reach the program as a keyboard's and a mouse's do, at the window with the X focus.
#pragma once

#include <string>
#include <vector>

#include "top_windows.h"

namespace Gtk {
class Window;
}

namespace testing_support {

// The X window of one of the test's own windows.
WindowId XWindowOf(Gtk::Window& window);

// Each one pressed and released in turn, in xdotool's names: "Tab", "shift+Tab", "ctrl+l".
void XKeys(const std::vector<std::string>& keys);

// The text typed key by key, with Shift where a character needs it.
void XType(const std::string& text);

// The mouse button pressed and released at (x, y) of the window, with the modifier keys
// given held down ("ctrl", or "" for none).
void XClick(WindowId window, int x, int y, int button = 1, const std::string& modifiers = "");

// The keyboard focus, as a window manager gives it to the window clicked.
void XFocus(WindowId window);

}  // namespace testing_support
