// The windows that other processes show on the test's display, found and handled as a
// user would: by their titles, their close boxes and by moving them aside.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

using WindowId = unsigned long;

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The top-level windows that process shows on the screen, the lowest in the stack first.
std::vector<WindowId> windows_of(pid_t process);

std::string title_of(WindowId window);

// Asks the window to close, as its close box does.
void close_window(WindowId window);

// Puts the window's top-left corner at (x, y) on the screen.
void move_window(WindowId window, int x, int y);

// Where the window is on the screen; an empty rectangle once it has gone.
ScreenRect rect_of(WindowId window);

// Whether the window is one that no window manager handles: a menu, a drop-down list, a
// tooltip.
bool is_popup(WindowId window);

// Whether the window is a modal dialog, which takes all input of its program's windows.
bool is_modal(WindowId window);

// Raises the window, with the dialogs that belong to it above it, and gives it the keyboard
// focus, as a click-to-focus desktop does for a window clicked.
void raise_and_focus(WindowId window);

}  // namespace testing_support
