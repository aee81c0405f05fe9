// The address list as the drop-down's tree model: a flat list of one text column, read
// straight from the list, so that the box shows the entries without a copy of them.
#pragma once

#include <gtk/gtk.h>
#include <sigc++/connection.h>

#include "history/address_list.h"

namespace addressbox {

class AddressListModel {
 public:
  explicit AddressListModel(history::AddressList& list);
  ~AddressListModel();
  AddressListModel(const AddressListModel&) = delete;
  AddressListModel& operator=(const AddressListModel&) = delete;

  GtkTreeModel* gobj() const { return model_; }

 private:
  void on_appended(std::size_t index);

  GtkTreeModel* model_;
  sigc::connection appended_;
};

}  // namespace addressbox
