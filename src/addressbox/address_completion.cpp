/*
 * Puts the completion found for the released key into the field and leaves its untyped tail
 * selected, so that the next character typed replaces the proposal.
 */
#include "addressbox/address_completion.h"

#include "addressbox/auto_complete.h"

namespace addressbox {

void on_cboAddress_KeyUp(AddressBox& cboAddress, bool bUpdatingList, int16_t KeyCode, int16_t) {
  Gtk::Entry& field = cboAddress.entry();
  const std::optional<Completion> completion =
      AutoComplete(field.get_text().raw(), KeyCode, bUpdatingList, cboAddress.list());
  if (!completion) return;
  field.set_text(std::string(completion->Text));
  field.select_region(completion->SelStart, completion->SelStart + completion->SelLength);
}

}  // namespace addressbox
