/*
 * Serves prepared pages over loopback HTTP on the test's own main loop, so requests advance only
 * while that loop runs. Each accepted connection becomes an HttpConnection owned by the server's
 * connections_. It reads until the headers are complete, looks the path up in pages_, and sends
 * the answer at once, after a delay, or when release() is called. Sending ends in
 * HttpServer::close, which destroys the connection, so no code may touch it afterwards.
 */
#include "http_server.h"

#include <gio/gio.h>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

// One connection: its request read as it comes, answered once whole, and closed.
struct HttpConnection {
  // Takes a reference of its own, because the accepted connection is only lent to the signal
  // handler.
  HttpConnection(HttpServer& owner, GSocketConnection* accepted)
      : server(owner), connection(G_SOCKET_CONNECTION(g_object_ref(accepted))) {}
  ~HttpConnection() {
    g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
    g_object_unref(connection);
    g_object_unref(cancellable);
  }
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // The read keeps pointers to buffer and to this object, so neither may go away before on_read
  // has run.
  void read_more() {
    g_input_stream_read_async(g_io_stream_get_input_stream(G_IO_STREAM(connection)), buffer,
                              sizeof buffer, G_PRIORITY_DEFAULT, cancellable,
                              &HttpConnection::on_read, this);
  }

  static void on_read(GObject* stream, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<HttpConnection*>(data);
    const gssize count = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, nullptr);
    // Zero is the end of the stream and a negative count an error or a cancellation; each destroys
    // the connection without an answer.
    if (count <= 0) return self->server.close(self);
    self->request.append(self->buffer, static_cast<std::size_t>(count));
    // Searches everything received so far, so a blank line split between two reads is still found.
    // A request body is not waited for.
    if (self->request.find("\r\n\r\n") == std::string::npos) return self->read_more();
    self->answer();
  }

  // "GET /path?query HTTP/1.1": the path, its escapes decoded.
  std::string path() const {
    // For "GET /a%20b?x=1 HTTP/1.1", from is 4, target is "/a%20b?x=1" and the result is "/a b".
    const std::size_t from = request.find(' ') + 1;
    const std::string target = request.substr(from, request.find(' ', from) - from);
    std::unique_ptr<char, decltype(&g_free)> decoded(
        g_uri_unescape_string(target.substr(0, target.find('?')).c_str(), nullptr), &g_free);
    // Decoding yields null for an invalid escape; the raw target, query included, is used then.
    return decoded ? decoded.get() : target;
  }

  void answer() {
    asked = path();
    server.requests_.push_back(asked);
    const auto found = server.pages_.find(asked);
    // A copy, so the answer does not depend on later changes to pages_. A path without a page gets
    // a 404.
    const HttpServer::Page page = found != server.pages_.end()
                                      ? found->second
                                      : HttpServer::Page{"not found", "text/plain", 404};
    response = "HTTP/1.1 " + std::to_string(page.status) + (page.status == 200 ? " OK" : " Status");
    response += "\r\nContent-Type: " + page.content_type;
    response += "\r\nContent-Length: " + std::to_string(page.body.size());
    response += "\r\nConnection: close\r\n";
    for (const auto& [name, value] : page.headers) response += name + ": " + value + "\r\n";
    response += "\r\n" + page.body;
    if (page.delay.count() == 0 && !page.held) return send();
    if (page.sent_first > 0) {
      // With 100 bytes of headers and a 50-byte body, sent_first 10 writes 110 bytes now and
      // leaves 40 in response for later. A sent_first beyond the body is cut to its length.
      const std::size_t head = response.size() - page.body.size();
      const std::size_t first = head + std::min(page.sent_first, page.body.size());
      write(response.substr(0, first));
      response.erase(0, first);
    }
    // Held wins over a delay: no timer is started, and the connection waits for release().
    if (page.held) {
      held = true;
      return;
    }
    delay = g_timeout_add(static_cast<guint>(page.delay.count()), &HttpConnection::on_delay, this);
  }

  void write(const std::string& bytes) {
    g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), bytes.data(),
                              bytes.size(), nullptr, nullptr, nullptr);
  }

  static gboolean on_delay(gpointer data) {
    auto* self = static_cast<HttpConnection*>(data);
    // Returning G_SOURCE_REMOVE ends the source, so its id is forgotten first. The object is gone
    // after send(), so nothing of it is used below.
    self->delay = 0;
    self->send();
    return G_SOURCE_REMOVE;
  }

  void send() {
    write(response);
    server.close(this);
  }

  static gboolean on_incoming(GSocketService*, GSocketConnection* accepted, GObject*,
                              gpointer server) {
    auto& owner = *static_cast<HttpServer*>(server);
    owner.connections_.push_back(std::make_unique<HttpConnection>(owner, accepted));
    owner.connections_.back()->read_more();
    return TRUE;
  }

  HttpServer& server;
  GSocketConnection* connection;
  GCancellable* cancellable = g_cancellable_new();
  char buffer[4096];
  std::string request;
  std::string asked;  // the path of the request
  std::string response;
  guint delay = 0;  // the answer waits for this source
  bool held = false;  // the answer waits for the server's release()
};

// Port 0 lets the system pick a free port, and the bound address then tells which one goes into
// base_url_. If listening fails, the service is released here, because the destructor does not run
// for a constructor that throws.
HttpServer::HttpServer() : service_(g_socket_service_new()) {
  GSocketAddress* loopback = g_inet_socket_address_new_from_string("127.0.0.1", 0);
  GSocketAddress* bound = nullptr;
  GError* error = nullptr;
  const bool listening = g_socket_listener_add_address(
      G_SOCKET_LISTENER(service_), loopback, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr,
      &bound, &error);
  g_object_unref(loopback);
  if (!listening) {
    const std::string reason = error->message;
    g_error_free(error);
    g_object_unref(service_);
    throw std::runtime_error("cannot listen: " + reason);
  }
  base_url_ = "http://127.0.0.1:" +
              std::to_string(g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound)));
  g_object_unref(bound);
  g_signal_connect(service_, "incoming", G_CALLBACK(&HttpConnection::on_incoming), this);
}

// New connections are stopped first, so the list can only shrink from here on.
HttpServer::~HttpServer() {
  g_socket_service_stop(service_);
  g_socket_listener_close(G_SOCKET_LISTENER(service_));
  g_signal_handlers_disconnect_by_data(service_, this);
  g_object_unref(service_);
  // An answer still waiting is dropped; a read still waiting ends, cancelled, on the main loop.
  for (auto& connection : connections_) {
    // A waiting timer holds a pointer to the connection and has to be removed before the
    // connection is destroyed.
    if (connection->delay != 0) {
      g_source_remove(connection->delay);
      connection->delay = 0;
      connection.reset();
    } else if (connection->held) {
      connection.reset();
    } else {
      // The pending read still uses the connection, so it is not destroyed here; its callback sees
      // the cancellation and closes it.
      g_cancellable_cancel(connection->cancellable);
    }
  }
  // Removes the slots emptied above, as nothing else would, and the loop below waits for an empty
  // list.
  std::erase(connections_, nullptr);
  while (!connections_.empty()) g_main_context_iteration(nullptr, TRUE);
}

void HttpServer::close(HttpConnection* connection) {
  std::erase_if(connections_, [&](const auto& held) { return held.get() == connection; });
}

// Later requests for the path are no longer held. The waiting connections are gathered first
// because send() erases each from connections_, which would invalidate an iteration over it.
void HttpServer::release(const std::string& path) {
  pages_[path].held = false;
  std::vector<HttpConnection*> waiting;
  for (const auto& connection : connections_)
    if (connection->held && connection->asked == path) waiting.push_back(connection.get());
  for (HttpConnection* connection : waiting) connection->send();
}

std::string HttpServer::url(const std::string& path) const { return base_url_ + path; }

}  // namespace testing_support
