/*
 * Turns a pick, or Enter seen as a key-down or a key-press, into a navigation to the field's
 * current text, read at that moment; a set bUpdatingList holds it back.
 */
#include "addressbox/address_entry.h"

#include "platform/key_codes.h"
#include "platform/send_keys.h"

namespace addressbox {
namespace {

void navigate_to_text(AddressBox& cboAddress, browser::BrowserControl& Brow) {
  Brow.Navigate2(cboAddress.entry().get_text());
}

}  // namespace

void on_cboAddress_Click(AddressBox& cboAddress, browser::BrowserControl& Brow,
                         bool bUpdatingList) {
  if (!bUpdatingList) navigate_to_text(cboAddress, Brow);
}

void on_cboAddress_KeyDown(AddressBox& cboAddress, browser::BrowserControl& Brow,
                           bool bUpdatingList, int16_t KeyCode, int16_t) {
  if (KeyCode == platform::vbKeyReturn && !bUpdatingList) navigate_to_text(cboAddress, Brow);
}

void on_cboAddress_KeyPress(AddressBox& cboAddress, browser::BrowserControl& Brow,
                            bool bUpdatingList, int16_t KeyAscii) {
  if (KeyAscii == platform::vbKeyReturn && !bUpdatingList) navigate_to_text(cboAddress, Brow);
}

// The plus sign holds Shift for the key after it: Home moves the caret to the start, then
// Shift+End extends the selection to the end.
void on_cboAddress_GotFocus() { platform::SendKeys("{HOME}+{END}"); }

}  // namespace addressbox
