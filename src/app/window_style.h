// The window's look: every control keeps its rectangle, and the one with the focus is
// plainly marked.
#pragma once

#include <gtkmm/widget.h>

namespace app {

// Installs, once per screen, the style that trims the theme's minimum sizes and paddings and
// draws the focus ring in the theme's focus colour.
void InstallWindowStyle();

// For a control that draws the whole of its rectangle itself, and no focus ring: the page.
// The ring the style gives every control is drawn over it while it has the focus.
void DrawFocusRingOver(Gtk::Widget& control);

}  // namespace app
