#include "browser/own_pages.h"

#include <glib.h>

#include <array>
#include <memory>
#include <utility>

#include "config.h"

namespace browser {
namespace {

// Our pages run no script and load nothing, even if some text were to slip through unescaped.
std::string page(std::string_view title, std::string_view body) {
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" "
      "content=\"default-src 'none'; style-src 'unsafe-inline'\">"
      "<title>";
  html += title;
  html +=
      "</title><style>"
      "body{font:13px sans-serif;color:#222;margin:16px 20px}"
      "h1{font-size:17px;margin:0 0 10px}p,ul{margin:6px 0}"
      ".address{font-family:monospace;word-break:break-all}"
      ".reload{display:inline-block;margin-top:8px;padding:4px 14px;border:1px solid #888;"
      "border-radius:3px;background:#eee;color:#000;text-decoration:none}"
      "</style></head><body>";
  html += body;
  html += "</body></html>";
  return html;
}

std::string address_line(std::string_view address) {
  return "<p class=\"address\">" + EscapeHtml(address) + "</p>";
}

}  // namespace

std::string EscapeHtml(std::string_view text) {
  std::unique_ptr<gchar, decltype(&g_free)> escaped(
      g_markup_escape_text(text.data(), static_cast<gssize>(text.size())), &g_free);
  return escaped.get();
}

std::string LoadErrorPage(std::string_view address, std::string_view reason) {
  return page("Cannot open page",
              "<h1>Quillmere cannot open this page</h1>" + address_line(address) + "<p>" +
                  EscapeHtml(reason) +
                  "</p><p>Check the address, or press Refresh to try again.</p>");
}

std::string RefusedLoadReason(std::string_view address) {
  GUri* uri = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  const int port = uri ? g_uri_get_port(uri) : -1;
  if (uri) g_uri_unref(uri);
  if (port < 0) return std::string(config::kStatusRefused);
  return std::string(config::kStatusRestrictedPort) + std::to_string(port);
}

std::vector<std::string> CertificateProblems(GTlsCertificateFlags errors) {
  static constexpr std::array<std::pair<GTlsCertificateFlags, const char*>, 7> kWords = {{
      {G_TLS_CERTIFICATE_UNKNOWN_CA,
       "It is not signed by an authority this computer trusts (it may be self-signed)."},
      {G_TLS_CERTIFICATE_BAD_IDENTITY, "It was issued for a different site."},
      {G_TLS_CERTIFICATE_NOT_ACTIVATED, "It is not valid yet."},
      {G_TLS_CERTIFICATE_EXPIRED, "It has expired."},
      {G_TLS_CERTIFICATE_REVOKED, "It has been revoked by its issuer."},
      {G_TLS_CERTIFICATE_INSECURE, "It uses an algorithm that is no longer safe."},
      {G_TLS_CERTIFICATE_GENERIC_ERROR, "It could not be checked."},
  }};
  std::vector<std::string> problems;
  for (const auto& [flag, words] : kWords)
    if (errors & flag) problems.emplace_back(words);
  if (problems.empty()) problems.emplace_back(kWords.back().second);
  return problems;
}

std::string CertificateErrorPage(std::string_view address, GTlsCertificateFlags errors) {
  std::string list = "<ul>";
  for (const std::string& problem : CertificateProblems(errors)) list += "<li>" + problem + "</li>";
  list += "</ul>";
  return page("Certificate not trusted",
              "<h1>This site's certificate cannot be trusted</h1>" + address_line(address) +
                  "<p>Quillmere did not open the page, because the certificate the site "
                  "presented is not in order:</p>" +
                  list +
                  "<p>Someone may be posing as the site. The page stays closed.</p>");
}

std::string CrashPage(std::string_view address, PageEnd why) {
  struct Words {
    const char* title;
    const char* heading;
    const char* reason;
  };
  static constexpr Words kWords[] = {
      {"Page stopped", "This page stopped working",
       "The process that showed the page ended unexpectedly."},
      {"Page stopped: too much memory", "This page used too much memory",
       "The page used too much memory, and its process was stopped before the computer ran "
       "short."},
      {"Page stopped at your request", "You stopped this page",
       "It kept opening dialogs. Its script no longer runs."},
  };
  const Words& words = kWords[static_cast<int>(why)];
  return page(words.title, std::string("<h1>") + words.heading + "</h1>" + address_line(address) +
                               "<p>" + words.reason + "</p><a class=\"reload\" href=\"" +
                               std::string(kReloadLink) + "\">Reload</a>");
}

}  // namespace browser
