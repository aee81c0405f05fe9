// cboAddress: an editable drop-down combo box over the address list.
#pragma once

#include <gtkmm/combobox.h>
#include <gtkmm/entry.h>

namespace addressbox {

class AddressBox : public Gtk::ComboBox {
 public:
  AddressBox() : Gtk::ComboBox(true) {}

  Gtk::Entry& entry() { return *get_entry(); }
};

}  // namespace addressbox
