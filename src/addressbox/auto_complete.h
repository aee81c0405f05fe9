// Auto-complete of the address box: after a key release, the first entry that begins with
// the box's text, its untyped rest selected.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "history/address_list.h"

namespace addressbox {

struct Completion {
  std::string_view Text;  // the entry as stored, a view into the list
  int SelStart;           // in characters
  int SelLength;
};

// What the box shows after the release of KeyCode over BoxText, or nothing when it stays
// as it is. Entries starting "HTTP://", "HTTPS://" or "FILE:///" (any letter case) also
// complete from the text after that prefix. Letter case never counts.
std::optional<Completion> AutoComplete(std::string_view BoxText, int16_t KeyCode,
                                       bool bUpdatingList, const history::AddressList& Entries);

}  // namespace addressbox
