// cboAddress: an editable drop-down combo box over the address list. It raises the events
// of the combo box the program was drawn for: Click when an entry is picked from the
// drop-down, stepped to with Up or Down, or selected by the program (once, before the
// selection returns), also when the entry picked is the one already shown; KeyDown, KeyPress and KeyUp with Windows-style codes for the keys
// typed into its text field, which it then goes on to handle as usual; GotFocus.
#pragma once

#include <gtkmm/combobox.h>
#include <gtkmm/entry.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "addressbox/address_list_model.h"
#include "history/address_list.h"

namespace addressbox {

class AddressBox : public Gtk::ComboBox {
 public:
  AddressBox();
  ~AddressBox() override;

  Gtk::Entry& entry() { return *get_entry(); }
  const Gtk::Entry& entry() const { return *get_entry(); }
  // The drop-down's entries.
  history::AddressList& list() { return list_; }
  const history::AddressList& list() const { return list_; }

  sigc::signal<void()> Click;
  sigc::signal<void(int16_t KeyCode, int16_t Shift)> KeyDown;
  sigc::signal<void(int16_t KeyAscii)> KeyPress;
  sigc::signal<void(int16_t KeyCode, int16_t Shift)> KeyUp;
  sigc::signal<void()> GotFocus;

 protected:
  void on_map() override;
  void on_style_updated() override;

 private:
  GtkTreeView* drop_down_list();
  void drop_down_as_list();
  void keep_arrow_out_of_tab_order();
  void make_drop_down_quick();
  void realize_drop_down();
  void watch_picks();
  void forget_watched_list();
  void on_list_released(double x, double y);
  void on_list_key(guint key);
  void on_popup_shown_changed();
  void show_entry(std::size_t index);
  bool whole_text_selected();
  void step(int direction);
  void on_active_changed();
  bool on_entry_key_press(GdkEventKey* event);
  bool on_entry_key_release(GdkEventKey* event);
  void on_entry_focus_changed();
  void on_entry_grab_focus();

  history::AddressList list_;
  AddressListModel model_;
  // The entry last picked or selected: the one Up and Down step from.
  std::optional<std::size_t> selected_;
  // The drop-down's list and window, watched for picks, and whether the user just picked
  // the entry that was already the active one, for which GTK raises no changed signal.
  GtkTreeView* watched_list_ = nullptr;
  GtkGesture* release_ = nullptr;
  GtkWidget* popup_ = nullptr;
  gulong key_ = 0;
  bool picked_active_ = false;
  sigc::connection changed_;
  sigc::connection drop_down_prepared_;
  std::vector<sigc::connection> connections_;
};

}  // namespace addressbox
