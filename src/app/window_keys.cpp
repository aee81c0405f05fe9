#include "app/window_keys.h"

#include <gtkmm/accelgroup.h>

#include "app/main_window.h"

namespace app {

void ConnectWindowKeys(Form1& form) {
  // Connected before the window's own handling, so the key never reaches the focused control.
  form.signal_key_press_event().connect(
      [&form](GdkEventKey* key) {
        const guint modifiers = key->state & gtk_accelerator_get_default_mod_mask();
        if (gdk_keyval_to_lower(key->keyval) != GDK_KEY_l || modifiers != GDK_CONTROL_MASK)
          return false;
        form.cboAddress.entry().grab_focus();
        return true;
      },
      false);
}

}  // namespace app
