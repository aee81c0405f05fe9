/*
 * Builds whole HTML documents as strings; loading one is left to the caller. The three page
 * builders each join a body from fragments whose text is escaped as they are made, and hand it to
 * page(), which adds the shared head, content policy and style. RefusedLoadReason returns plain
 * translated text that can serve as LoadErrorPage's reason.
 */
#include "browser/own_pages.h"

#include <glib.h>

#include <array>
#include <memory>
#include <utility>

#include "config.h"
#include "platform/translation.h"

namespace browser {
namespace {

// Our pages run no script and load nothing, even if some text were to slip through unescaped.
// The title is text; the body markup.
std::string page(std::string_view title, std::string_view body) {
  // The policy's one exception is for inline styles; without it the engine would ignore the style
  // block below.
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" "
      "content=\"default-src 'none'; style-src 'unsafe-inline'\">"
      "<title>";
  html += EscapeHtml(title);
  html +=
      "</title><style>"
      "body{font:13px sans-serif;color:#222;margin:16px 20px}"
      "h1{font-size:17px;margin:0 0 10px}p,ul{margin:6px 0}"
      ".address{font-family:monospace;word-break:break-all}"
      ".reload{display:inline-block;margin-top:8px;padding:4px 14px;border:1px solid #888;"
      "border-radius:3px;background:#eee;color:#000;text-decoration:none}"
      "</style></head><body>";
  // Goes in unescaped, so a caller must already have passed outside text through element,
  // address_line or EscapeHtml. The title must arrive plain.
  html += body;
  html += "</body></html>";
  return html;
}

std::string address_line(std::string_view address) {
  return "<p class=\"address\">" + EscapeHtml(address) + "</p>";
}

// Text between an element's tags; a translation may hold anything.
std::string element(std::string_view tag, std::string_view text) {
  return "<" + std::string(tag) + ">" + EscapeHtml(text) + "</" + std::string(tag) + ">";
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  // The length is passed because a string_view need not end in a null. Quotes are escaped too, so
  // the result also fits inside an attribute. GLib allocates it; the pointer frees it after the
  // return has copied it.
  std::unique_ptr<gchar, decltype(&g_free)> escaped(
      g_markup_escape_text(text.data(), static_cast<gssize>(text.size())), &g_free);
  return escaped.get();
}

std::string LoadErrorPage(std::string_view address, std::string_view reason) {
  return page(_("Cannot open page"),
              element("h1", _("Quillmere cannot open this page")) + address_line(address) +
                  element("p", reason) +
                  element("p", _("Check the address, or press Refresh to try again.")));
}

std::string RefusedLoadReason(std::string_view address) {
  // The copy supplies the terminating null that g_uri_parse needs. An address that does not parse
  // counts as one without a port: both give -1 and the general refusal. With :25 after the host,
  // the message ends in 25. The port is not compared with any list here.
  GUri* uri = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  const int port = uri ? g_uri_get_port(uri) : -1;
  if (uri) g_uri_unref(uri);
  if (port < 0) return _(config::kStatusRefused);
  return _(config::kStatusRestrictedPort) + std::to_string(port);
}

std::vector<std::string> CertificateProblems(GTlsCertificateFlags errors) {
  static constexpr std::array<std::pair<GTlsCertificateFlags, const char*>, 7> kWords = {{
      {G_TLS_CERTIFICATE_UNKNOWN_CA,
       // Translators: this and the next six say what is wrong with a site's certificate.
       N_("It is not signed by an authority this computer trusts (it may be self-signed).")},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, N_("It was issued for a different site.")},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, N_("It is not valid yet.")},
      {G_TLS_CERTIFICATE_EXPIRED, N_("It has expired.")},
      {G_TLS_CERTIFICATE_REVOKED, N_("It has been revoked by its issuer.")},
      {G_TLS_CERTIFICATE_INSECURE, N_("It uses an algorithm that is no longer safe.")},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, N_("It could not be checked.")},
  }};
  std::vector<std::string> problems;
  // The flags are bits, so several can match: expired and bad identity together give two
  // sentences, the different site first, by table order.
  for (const auto& [flag, words] : kWords)
    if (errors & flag) problems.emplace_back(_(words));
  // With no listed bit set, even for zero, the list still gets one sentence. It comes from the
  // last row, so the generic error must stay there.
  if (problems.empty()) problems.emplace_back(_(kWords.back().second));
  return problems;
}

std::string CertificateErrorPage(std::string_view address, GTlsCertificateFlags errors) {
  std::string list = "<ul>";
  for (const std::string& problem : CertificateProblems(errors)) list += element("li", problem);
  list += "</ul>";
  return page(_("Certificate not trusted"),
              element("h1", _("This site's certificate cannot be trusted")) +
                  address_line(address) +
                  element("p", _("Quillmere did not open the page, because the certificate the "
                                 "site presented is not in order:")) +
                  list +
                  element("p", _("Someone may be posing as the site. The page stays closed.")));
}

std::string CrashPage(std::string_view address, PageEnd why) {
  struct Words {
    const char* title;
    const char* heading;
    const char* reason;
  };
  static constexpr Words kWords[] = {
      // Translators: each page's title (also the window's caption), heading and reason.
      {N_("Page stopped"), N_("This page stopped working"),
       N_("The process that showed the page ended unexpectedly.")},
      {N_("Page stopped: too much memory"), N_("This page used too much memory"),
       N_("The page used too much memory, and its process was stopped before the computer ran "
          "short.")},
      {N_("Page stopped at your request"), N_("You stopped this page"),
       N_("It kept opening dialogs. Its script no longer runs.")},
  };
  // The rows follow PageEnd's order: OutOfMemory is 1 and picks the second row. A new value needs
  // a row at its own position, or this reads past the table.
  const Words& words = kWords[static_cast<int>(why)];
  return page(_(words.title), element("h1", _(words.heading)) + address_line(address) +
                                  element("p", _(words.reason)) + "<a class=\"reload\" href=\"" +
                                  std::string(kReloadLink) + "\">" + EscapeHtml(_("Reload")) +
                                  "</a>");
}

}  // namespace browser
