// Completes the address box's text from the address list after each key release.
#pragma once

#include <cstdint>

#include "addressbox/address_box.h"

namespace addressbox {

void on_cboAddress_KeyUp(AddressBox& cboAddress, bool bUpdatingList, int16_t KeyCode,
                         int16_t Shift);

}  // namespace addressbox
