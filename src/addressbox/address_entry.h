// Address entry: the address box asks the browser for the page named by its text when an
// entry is picked or Enter is pressed, and selects its whole text when it gets the focus.
#pragma once

#include <cstdint>

#include "addressbox/address_box.h"
#include "browser/browser_control.h"

namespace addressbox {

// Each asks Brow to navigate to the box's text as it stands, unless bUpdatingList is set.
void on_cboAddress_Click(AddressBox& cboAddress, browser::BrowserControl& Brow, bool bUpdatingList);
void on_cboAddress_KeyDown(AddressBox& cboAddress, browser::BrowserControl& Brow,
                           bool bUpdatingList, int16_t KeyCode, int16_t Shift);
void on_cboAddress_KeyPress(AddressBox& cboAddress, browser::BrowserControl& Brow,
                            bool bUpdatingList, int16_t KeyAscii);

// Sends Home and Shift+End to the box, which handles them (and their key events) before
// this returns.
void on_cboAddress_GotFocus();

}  // namespace addressbox
