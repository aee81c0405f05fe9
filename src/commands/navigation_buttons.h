// The navigation buttons Back, Forward, Stop and Refresh, and the site shortcut RUR.
#pragma once

#include <cstdint>
#include <string>

#include "browser/browser_control.h"

namespace commands {

// The button's operation on the browser control (0 Back, 1 Forward, 2 Stop, 3 Refresh;
// any other index has none), then the page takes the keyboard focus.
void on_cmdNav_Click(browser::BrowserControl& Brow, int16_t Index);

// Opens the site shortcut's address; the focus stays where it is.
void on_cmdRUR_Click(browser::BrowserControl& Brow);

std::string SiteShortcutAddress();

}  // namespace commands
