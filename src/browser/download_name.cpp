/*
 * Reduces a suggested name to a bare file name that is never empty, "." or "..".
 */
#include "browser/download_name.h"

namespace browser {

std::string SafeFileName(std::string_view suggested) {
  // Both kinds of slash separate folders: "a/b\c.txt" becomes "c.txt", and "dir/" leaves nothing,
  // so "download" is returned.
  if (const auto slash = suggested.find_last_of("/\\"); slash != std::string_view::npos)
    suggested.remove_prefix(slash + 1);
  std::string name;
  for (const char c : suggested)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) name += c;
  const auto first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty() || name == "." || name == "..") return "download";
  return name;
}

}  // namespace browser
