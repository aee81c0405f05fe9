// The windows that other processes show on the test's display, found and handled as a
// user would: by their titles, their close boxes and by moving them aside.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

using WindowId = unsigned long;

// The top-level windows that process shows on the screen, the lowest in the stack first.
std::vector<WindowId> windows_of(pid_t process);

std::string title_of(WindowId window);

// Asks the window to close, as its close box does.
void close_window(WindowId window);

// Puts the window's top-left corner at (x, y) on the screen.
void move_window(WindowId window, int x, int y);

}  // namespace testing_support
