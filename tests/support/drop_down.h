// The address box's drop-down list, as the user works it with the mouse.
#pragma once

#include <gtk/gtk.h>

#include "addressbox/address_box.h"

namespace testing_support {

// The list that the drop-down shows, or nullptr while it is a menu.
GtkTreeView* DropDownList(addressbox::AddressBox& box);

// Opens the drop-down and clicks the entry at row, as the user does with the mouse.
void PickWithMouse(addressbox::AddressBox& box, int row);

}  // namespace testing_support
