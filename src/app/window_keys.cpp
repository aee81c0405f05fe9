#include "app/window_keys.h"

#include <gtkmm/accelgroup.h>

#include "app/main_window.h"

namespace app {
namespace {

struct Shortcut {
  guint keyval;  // lower case
  guint modifiers;
};

constexpr Shortcut kToAddressBox[] = {
    {GDK_KEY_l, GDK_CONTROL_MASK},
    {GDK_KEY_d, GDK_MOD1_MASK},
    {GDK_KEY_F6, 0},
};

bool is_to_address_box(const GdkEventKey& key) {
  const guint keyval = gdk_keyval_to_lower(key.keyval);
  const guint modifiers = key.state & gtk_accelerator_get_default_mod_mask();
  for (const Shortcut& shortcut : kToAddressBox)
    if (shortcut.keyval == keyval && shortcut.modifiers == modifiers) return true;
  return false;
}

}  // namespace

WindowKeys::WindowKeys(Form1& form) : form_(form) {
  // Connected before the window's own handling, so these keys never reach the focused control.
  connections_ = {
      form.signal_key_press_event().connect(sigc::mem_fun(*this, &WindowKeys::on_key_press),
                                            false),
      form.signal_key_release_event().connect(sigc::mem_fun(*this, &WindowKeys::on_key_release),
                                              false),
  };
}

WindowKeys::~WindowKeys() {
  for (sigc::connection& connection : connections_) connection.disconnect();
}

bool WindowKeys::on_key_press(GdkEventKey* key) {
  releases_are_ours_ = false;
  if (!is_to_address_box(*key)) return false;
  to_address_box();
  releases_are_ours_ = true;
  return true;
}

bool WindowKeys::on_key_release(GdkEventKey*) { return releases_are_ours_; }

void WindowKeys::to_address_box() {
  Gtk::Entry& field = form_.cboAddress.entry();
  // The box's GotFocus, and the completions its keystrokes run, are over when this returns;
  // only then is the whole text selected.
  field.grab_focus();
  field.select_region(0, -1);
}

}  // namespace app
