/*
 * Cuts a dialog's filter string into entries and turns single patterns into globs that ignore
 * letter case. Parsing works on views into the caller's text and copies only what an entry keeps.
 */
#include "platform/file_filter.h"

#include <cctype>

#include "platform/name_pattern.h"

namespace platform {
namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Keeps empty parts, so "a||b" gives "a", "" and "b", and empty text gives one empty part.
// ParseFilter relies on this to keep descriptions and patterns paired by position.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

std::vector<FileFilterEntry> ParseFilter(std::string_view Filter) {
  std::vector<FileFilterEntry> entries;
  if (Filter.empty()) return entries;
  const std::vector<std::string_view> parts = split(Filter, '|');
  // "A|*.a;*.b|B" has three parts: i = 0 makes an entry with two patterns, and at i = 2 there is
  // no partner for B, so the loop ends.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilterEntry entry{std::string(parts[i]), {}};
    for (std::string_view pattern : split(parts[i + 1], ';'))
      if (!trim(pattern).empty()) entry.patterns.emplace_back(trim(pattern));
    entries.push_back(std::move(entry));
  }
  return entries;
}

// "*.htm" becomes "*.[hH][tT][mM]".
std::string FileNameGlob(std::string_view pattern) {
  if (MeansEveryName(pattern)) return "*";
  std::string glob;
  for (char c : pattern) {
    // The cctype functions are undefined for negative values, which a plain char can hold for
    // bytes above 127.
    const auto letter = static_cast<unsigned char>(c);
    if (std::isalpha(letter)) {
      glob += '[';
      glob += static_cast<char>(std::tolower(letter));
      glob += static_cast<char>(std::toupper(letter));
      glob += ']';
    } else if (c == '[' || c == ']') {
      // Brackets in a pattern are the characters themselves, not a set.
      glob += '[';
      glob += c;
      glob += ']';
    } else {
      // Digits, dots and the wildcards * and ? pass through unchanged.
      glob += c;
    }
  }
  return glob;
}

}  // namespace platform
