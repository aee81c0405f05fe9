// Text1, the "about:" box: what is typed there is shown as a page.
#pragma once

#include <gtkmm/entry.h>

#include "browser/browser_control.h"

namespace commands {

// Every key release shows the box's text, as it stands, as the page. The key itself does not
// matter, so it is not passed.
void on_Text1_KeyUp(browser::BrowserControl& Brow, const Gtk::Entry& Text1);

}  // namespace commands
