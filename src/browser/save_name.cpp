#include "browser/save_name.h"

#include <glib.h>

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
    std::size_t end = kMaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  // No hidden file, and nothing that reads as "." or "..".
  const auto first = name.find_first_not_of(" .");
  if (first == std::string::npos) return {};
  name = name.substr(first, name.find_last_not_of(' ') - first + 1);
  return name;
}

std::string last_part_of(std::string_view uri) {
  std::unique_ptr<GUri, decltype(&g_uri_unref)> parsed(
      g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_NONE, nullptr), &g_uri_unref);
  if (!parsed) return {};
  std::string path = g_uri_get_path(parsed.get());
  while (!path.empty() && path.back() == '/') path.pop_back();
  std::string part = path.substr(path.find_last_of('/') + 1);
  std::unique_ptr<char, decltype(&g_free)> unescaped(g_uri_unescape_string(part.c_str(), nullptr),
                                                     &g_free);
  if (unescaped) part = unescaped.get();
  if (const auto dot = part.find_last_of('.'); dot != std::string::npos && dot > 0)
    part.resize(dot);
  if (part.empty() && g_uri_get_host(parsed.get())) part = g_uri_get_host(parsed.get());
  return part;
}

}  // namespace

std::string SuggestedSaveName(std::string_view title, std::string_view uri) {
  if (std::string name = fit_for_file_name(title); !name.empty()) return name;
  if (std::string name = fit_for_file_name(last_part_of(uri)); !name.empty()) return name;
  return "page";
}

std::string WithSaveExtension(std::string_view name, std::string_view extension) {
  constexpr std::array<std::string_view, 4> kSaved = {".mhtml", ".mht", ".html", ".htm"};
  for (std::string_view saved : kSaved) {
    if (name.size() > saved.size() &&
        g_ascii_strcasecmp(std::string(name.substr(name.size() - saved.size())).c_str(),
                           std::string(saved).c_str()) == 0) {
      name.remove_suffix(saved.size());
      break;
    }
  }
  return std::string(name) + std::string(extension);
}

}  // namespace browser
