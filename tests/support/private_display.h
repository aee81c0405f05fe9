// An X display and a session bus for this test process alone, so that tests running side by
// side never share the keyboard focus, the clipboard or the engine's bus names.
#pragma once

#include <sys/types.h>

namespace testing_support {

class PrivateDisplay {
 public:
  PrivateDisplay();  // sets DISPLAY and DBUS_SESSION_BUS_ADDRESS
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

 private:
  pid_t xvfb_ = -1;
  pid_t bus_ = -1;
};

}  // namespace testing_support
