/*
 * Records each handler's id with a reference to its instance, so that disconnect_all can still ask
 * the instance about it.
 */
#include "browser/engine_connections.h"

namespace browser {

void EngineConnections::connect(gpointer instance, const char* signal, GCallback callback,
                                gpointer data) {
  const gulong id = g_signal_connect(instance, signal, callback, data);
  connections_.push_back({G_OBJECT(g_object_ref(instance)), id});
}

void EngineConnections::disconnect_all() {
  for (const Connection& connection : connections_) {
    // A widget that was destroyed has dropped its handlers already.
    if (g_signal_handler_is_connected(connection.instance, connection.id))
      g_signal_handler_disconnect(connection.instance, connection.id);
    // Given up last, since it may be the only reference left.
    g_object_unref(connection.instance);
  }
  // A repeated call, such as the destructor's, then finds nothing to release twice.
  connections_.clear();
}

}  // namespace browser
