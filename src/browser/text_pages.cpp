#include "browser/text_pages.h"

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "browser/address_rules.h"
#include "platform/translation.h"

namespace browser {
namespace {

void serve(WebKitURISchemeRequest* request, gpointer) {
  const std::optional<std::string> address =
      AboutAddressOf(webkit_uri_scheme_request_get_uri(request));
  if (!address) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT,
                                        _("This text page's address is damaged."));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const std::string_view markup = AboutPageMarkup(*address);
  GBytes* bytes = g_bytes_new(markup.data(), markup.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(markup.size()));
  // The text box holds UTF-8, and so does every address the control is given.
  webkit_uri_scheme_response_set_content_type(response, "text/html; charset=utf-8");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void RegisterTextPages(WebKitWebContext* context) {
  const std::string scheme(kTextPageScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // No access: each text page is an origin of its own that can read nothing of any other.
  // Display-isolated: only a text page can show, frame or link to a text page.
  webkit_security_manager_register_uri_scheme_as_no_access(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_display_isolated(security, scheme.c_str());
}

}  // namespace browser
