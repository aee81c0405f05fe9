// Handlers of engine signals, disconnected when their owner goes, so that no handler can be
// called on an object that is gone. Each holds a reference to the object it listens to.
#pragma once

#include <glib-object.h>
#include <glibmm/exceptionhandler.h>

#include <vector>

namespace browser {

class EngineConnections {
 public:
  EngineConnections() = default;
  EngineConnections(const EngineConnections&) = delete;
  EngineConnections& operator=(const EngineConnections&) = delete;
  ~EngineConnections() { disconnect_all(); }

  void connect(gpointer instance, const char* signal, GCallback callback, gpointer data);
  void disconnect_all();

 private:
  struct Connection {
    GObject* instance;
    gulong id;
  };
  std::vector<Connection> connections_;
};

// Runs a handler called from the engine's C code; a failure goes to the program's failure
// boundary instead of crossing back into C.
template <typename Handler>
void Guarded(Handler&& handler) {
  try {
    handler();
  } catch (...) {
    Glib::exception_handlers_invoke();
  }
}

}  // namespace browser
