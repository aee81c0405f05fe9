/*
 * Turns page titles, addresses and names typed by the user into file names. SuggestedSaveName()
 * tries the title and then the address, passing both through the same clean-up, and falls back to
 * a fixed word when nothing usable is left. NameForKind() works on the name the user settled on
 * and changes only its extension.
 */
#include "browser/save_name.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace browser {
namespace {

// Long enough for any title, short enough for every file system's name limit.
constexpr std::size_t kMaxNameBytes = 200;

std::string fit_for_file_name(std::string_view text) {
  std::string name;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      name += ' ';
    } else if (c == '/') {
      name += '-';
    } else {
      name += c;
    }
  }
  if (name.size() > kMaxNameBytes) {
    // The cut must not split a UTF-8 character, so it moves back past continuation bytes. If a
    // three-byte character starts at byte 199, byte 200 is a continuation, and the name is cut to
    // 199 bytes.
    std::size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  // No hidden file, and nothing that reads as "." or "..".
  const auto first = name.find_first_not_of(" .");
  if (first == std::string::npos) return {};
  // Leading dots and spaces go, but only spaces at the end: " ..My page. " becomes "My page.".
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  return name;
}

std::string last_part_of(std::string_view uri) {
  std::unique_ptr<GUri, decltype(&g_uri_unref)> parsed(
      g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_NONE, nullptr), &g_uri_unref);
  if (!parsed) return {};
  std::string path = g_uri_get_path(parsed.get());
  while (!path.empty() && path.back() == '/') path.pop_back();
  // Without a slash the search gives npos, and adding 1 wraps it to 0, so the whole path is taken.
  std::string part = path.substr(path.find_last_of('/') + 1);
  std::unique_ptr<char, decltype(&g_free)> unescaped(g_uri_unescape_string(part.c_str(), nullptr),
                                                     &g_free);
  if (unescaped) part = unescaped.get();
  // Only the last extension goes: "notes.tar.gz" gives "notes.tar". A dot in first place is no
  // extension, so ".profile" stays whole here.
  if (const auto dot = part.find_last_of('.'); dot != std::string::npos && dot > 0)
    part.resize(dot);
  // An address with an empty path, or one of slashes alone, is named after its host.
  if (part.empty() && g_uri_get_host(parsed.get())) part = g_uri_get_host(parsed.get());
  return part;
}

// ".txt" of "notes.txt": a dot, not the name's first character, then up to eight letters
// and digits, a letter among them. "v1.2 notes" and "Chapter 3.1" have none.
std::string_view extension_of(std::string_view name) {
  constexpr std::size_t kLongest = 8;
  const auto dot = name.find_last_of('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  const std::string_view extension = name.substr(dot);
  const std::string_view letters = extension.substr(1);
  if (letters.empty() || letters.size() > kLongest) return {};
  if (!std::all_of(letters.begin(), letters.end(), [](char c) { return g_ascii_isalnum(c); }) ||
      std::none_of(letters.begin(), letters.end(), [](char c) { return g_ascii_isalpha(c); }))
    return {};
  return extension;
}

}  // namespace

std::string SuggestedSaveName(std::string_view title, std::string_view uri) {
  if (std::string name = fit_for_file_name(title); !name.empty()) return name;
  if (std::string name = fit_for_file_name(last_part_of(uri)); !name.empty()) return name;
  return "page";
}

// The extensions must not be empty, as the first is read without a check. With those of the
// archive, "notes.HTM" becomes "notes.mhtml", "notes.txt" stays, and "Chapter 3.1" becomes
// "Chapter 3.1.mhtml".
std::string NameForKind(std::string_view name, std::span<const std::string_view> extensions) {
  constexpr std::array<std::string_view, 4> kSaved = {".mhtml", ".mht", ".html", ".htm"};
  const std::string_view extension = extension_of(name);
  const auto is = [&](std::string_view other) {
    return extension.size() == other.size() &&
           g_ascii_strncasecmp(extension.data(), other.data(), other.size()) == 0;
  };
  if (std::any_of(extensions.begin(), extensions.end(), is)) return std::string(name);
  const bool saved_kind = std::any_of(kSaved.begin(), kSaved.end(), is);
  if (!extension.empty() && !saved_kind) return std::string(name);
  // Only the view is shortened. For "notes." the extension is empty, and the loop below drops the
  // dot, so that the result does not have two.
  name.remove_suffix(extension.size());
  while (!name.empty() && name.back() == '.') name.remove_suffix(1);
  return std::string(name) + std::string(extensions.front());
}

}  // namespace browser
