// Keys that belong to the whole window, whichever control has the focus.
#pragma once

#include <gtkmm/window.h>

#include <vector>

namespace app {

class Form1;

// Ctrl+L, Alt+D and F6 put the focus into the address box and select its whole text, so
// that an address typed next replaces it.
class WindowKeys {
 public:
  explicit WindowKeys(Form1& form);
  ~WindowKeys();
  WindowKeys(const WindowKeys&) = delete;
  WindowKeys& operator=(const WindowKeys&) = delete;

 private:
  bool on_key_press(GdkEventKey* key);
  bool on_key_release(GdkEventKey* key);
  void to_address_box();

  Form1& form_;
  // From a shortcut's press to the next press of a key: the releases of the shortcut's
  // keys, which would complete the box's text and so undo its selection.
  bool releases_are_ours_ = false;
  std::vector<sigc::connection> connections_;
};

}  // namespace app
