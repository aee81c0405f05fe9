// Real key presses and clicks on the test's display, made as a user makes them (through
// xdotool), for driving the real program's windows from outside.
#pragma once

#include <string>
#include <vector>

#include "top_windows.h"

namespace testing_support {

// Gives the window the keyboard focus and presses the keys (xdotool's names: "space",
// "Return", "ctrl+l") in turn; false when they could not be sent.
bool press_keys(WindowId window, const std::vector<std::string>& keys);

// Selects the text of the program's address box with three clicks into it, types address in
// its place and presses Enter, as a user goes to an address.
bool go_to(WindowId main_window, const std::string& address);

}  // namespace testing_support
