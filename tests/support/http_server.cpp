#include "http_server.h"

#include <libsoup/soup.h>

#include <memory>
#include <stdexcept>

namespace testing_support {

struct HttpServerCallbacks {
  static void answer(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                     gpointer data) {
    auto* self = static_cast<HttpServer*>(data);
    self->requests_.push_back(path);
    auto found = self->pages_.find(path);
    if (found == self->pages_.end()) {
      soup_server_message_set_status(message, 404, nullptr);
      soup_server_message_set_response(message, "text/plain", SOUP_MEMORY_COPY, "not found", 9);
      return;
    }
    const HttpServer::Page& page = found->second;
    soup_server_message_set_status(message, page.status, nullptr);
    for (const auto& [name, value] : page.headers)
      soup_message_headers_append(soup_server_message_get_response_headers(message), name.c_str(),
                                  value.c_str());
    soup_server_message_set_response(message, page.content_type.c_str(), SOUP_MEMORY_COPY,
                                     page.body.data(), page.body.size());
    if (page.delay.count() > 0) {
      soup_server_message_pause(message);
      g_object_ref(message);
      g_timeout_add(static_cast<guint>(page.delay.count()), [](gpointer held) -> gboolean {
        soup_server_message_unpause(static_cast<SoupServerMessage*>(held));
        g_object_unref(held);
        return G_SOURCE_REMOVE;
      }, message);
    }
  }
};

HttpServer::HttpServer() : server_(soup_server_new(nullptr, nullptr)) {
  GError* error = nullptr;
  if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    const std::string reason = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot listen: " + reason);
  }
  soup_server_add_handler(server_, nullptr, &HttpServerCallbacks::answer, this, nullptr);
  GSList* uris = soup_server_get_uris(server_);
  std::unique_ptr<char, decltype(&g_free)> text(g_uri_to_string(static_cast<GUri*>(uris->data)),
                                                &g_free);
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  base_ = text.get();
  if (!base_.empty() && base_.back() == '/') base_.pop_back();
}

HttpServer::~HttpServer() {
  soup_server_disconnect(server_);
  g_object_unref(server_);
}

std::string HttpServer::url(const std::string& path) const { return base_ + path; }

}  // namespace testing_support
