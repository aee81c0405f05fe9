// The buttons that act on the page shown: editing, text size, find on page, Find Files.
#pragma once

#include <cstdint>

#include "browser/browser_control.h"

namespace commands {

// Cut, Copy, Paste, Select All (0 to 3); any other index does nothing.
void on_cmdEdit_Click(browser::BrowserControl& Brow, int16_t Index);
// Text size Index, 0 (Tiny) to 4 (Huge); the control refuses any other.
void on_cmdText_Click(browser::BrowserControl& Brow, int16_t Index);
// Gives the page the focus and types Ctrl+F there, which opens the control's Find dialog.
void on_cmdFindTxt_Click(browser::BrowserControl& Brow);
// Opens the control's Find Files dialog; a failure of the request changes nothing.
void on_cmdFindFiles_Click(browser::BrowserControl& Brow);

}  // namespace commands
