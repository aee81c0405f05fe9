// Quillmere's window as the comparisons find it on the screen: its controls where the
// window's control table puts them.
#pragma once

#include <string_view>

#include "x_screen.h"

namespace bench {

// The screen area of the form-level control of that name ("cboAddress", "LblStatus", …).
Area ControlOnScreen(XScreen& screen, WindowId window, std::string_view name);

// Empties the focused address box, however long its text: End, then BackSpaces, whose
// releases auto-complete nothing (that of End completes the text to itself, if at all).
void EmptyAddressBox(XScreen& screen);

// The middle of an area.
int MiddleX(const Area& area);
int MiddleY(const Area& area);

}  // namespace bench
