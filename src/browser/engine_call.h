// The engine calls plain C functions; no failure may cross back into its C code.
#pragma once

#include <glibmm/exceptionhandler.h>

namespace browser {

template <typename Handler>
void GuardedEngineCall(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    Glib::exception_handlers_invoke();
  }
}

}  // namespace browser
