#include "browser/dialog_gate.h"

#include <glib.h>

#include <memory>

#include "platform/translation.h"

namespace browser {

DialogGate::Next DialogGate::next() {
  if (stopped_) return Next::Suppress;
  ++count_;
  return count_ >= 2 ? Next::ShowWithStopOffer : Next::Show;
}

void DialogGate::answered(bool stop_page) {
  if (stop_page) stopped_ = true;
}

void DialogGate::navigated() {
  count_ = 0;
  stopped_ = false;
}

std::string PageDialogTitle(std::string_view page_address) {
  const std::string address(page_address);
  std::unique_ptr<GUri, decltype(&g_uri_unref)> uri(
      g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr), &g_uri_unref);
  if (uri) {
    if (const gchar* host = g_uri_get_host(uri.get()); host && *host) return host;
    // Translators: the title of a dialog that a page on this computer opens.
    if (g_str_equal(g_uri_get_scheme(uri.get()), "file")) return _("Local page");
  }
  // Translators: the title of a dialog that a page with no host name opens.
  return _("This page");
}

}  // namespace browser
