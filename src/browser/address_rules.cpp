#include "browser/address_rules.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace browser {
namespace {

using Kind = ResolvedAddress::Kind;

bool starts_with_no_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool equal_no_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && starts_with_no_case(a, b);
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The scheme of an address such as "https://host" or "data:text/plain,x", or "".
std::string_view scheme_of(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  const std::string_view scheme = address.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  const bool well_formed = std::all_of(scheme.begin(), scheme.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  });
  return well_formed ? scheme : std::string_view();
}

bool engine_loads(std::string_view address, std::string_view scheme) {
  constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "file", "data"};
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [scheme](std::string_view known) { return equal_no_case(scheme, known); }) ||
         IsBlankPage(address);
}

// A local path kept in the history may still hold its file address's escapes ("%C3%A9" for
// "é"): when the path as written names nothing but its unescaped form names a file, that
// file is meant.
ResolvedAddress file_uri(std::string_view path) {
  std::string absolute(path);
  if (absolute.starts_with("~/")) absolute = std::string(g_get_home_dir()) + absolute.substr(1);
  if (!g_file_test(absolute.c_str(), G_FILE_TEST_EXISTS)) {
    std::unique_ptr<gchar, decltype(&g_free)> unescaped(
        g_uri_unescape_string(absolute.c_str(), nullptr), &g_free);
    if (unescaped && g_file_test(unescaped.get(), G_FILE_TEST_EXISTS)) absolute = unescaped.get();
  }
  std::unique_ptr<gchar, decltype(&g_free)> uri(
      g_filename_to_uri(absolute.c_str(), nullptr, nullptr), &g_free);
  if (!uri) return {};
  return {Kind::Load, uri.get()};
}

}  // namespace

bool IsAboutPageAddress(std::string_view address) {
  return starts_with_no_case(address, "about:") && !IsBlankPage(address);
}

bool IsBlankPage(std::string_view address) { return equal_no_case(address, "about:blank"); }

std::string_view AboutPageMarkup(std::string_view about_address) {
  return about_address.substr(std::string_view("about:").size());
}

std::string TextPageUri(std::string_view about_address) {
  // Every byte but letters, digits and "-._~" is escaped, so that the engine's parsing of
  // the URI changes nothing in it.
  std::unique_ptr<gchar, decltype(&g_free)> escaped(
      g_uri_escape_bytes(reinterpret_cast<const guint8*>(about_address.data()),
                         about_address.size(), nullptr),
      &g_free);
  return std::string(kTextPageScheme) + ":" + escaped.get();
}

std::optional<std::string> AboutAddressOf(std::string_view uri) {
  const std::size_t prefix = kTextPageScheme.size() + 1;
  if (uri.size() < prefix || !starts_with_no_case(uri, kTextPageScheme) ||
      uri[kTextPageScheme.size()] != ':')
    return std::nullopt;
  const std::string escaped(uri.substr(prefix));
  GBytes* bytes = g_uri_unescape_bytes(escaped.c_str(), -1, nullptr, nullptr);
  if (!bytes) return std::nullopt;
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  std::string address(data ? data : "", size);
  g_bytes_unref(bytes);
  return address;
}

std::string AddressShown(std::string_view uri) {
  return AboutAddressOf(uri).value_or(std::string(uri));
}

ResolvedAddress ResolveAddress(std::string_view address) {
  if (IsAboutPageAddress(address)) return {Kind::AboutPage, std::string(address)};

  const std::string_view text = trim(address);
  if (IsAboutPageAddress(text)) return {Kind::AboutPage, std::string(text)};
  if (text.empty() || starts_with_no_case(text, "javascript:")) return {};
  if (text.starts_with('/') || text.starts_with("~/")) return file_uri(text);

  const std::string_view scheme = scheme_of(text);
  // "ftp://…" and the like go to the engine, which explains why it cannot show them;
  // "localhost:8080" has no "//" after its colon and is a host, not a scheme.
  const bool has_scheme = !scheme.empty() && (engine_loads(text, scheme) ||
                                              text.substr(scheme.size()).starts_with("://"));
  if (has_scheme) return {Kind::Load, std::string(text)};
  return {Kind::Load, "http://" + std::string(text)};
}

}  // namespace browser
