/*
 * Walks text one UTF-8 character at a time to upper-case it, count its characters or measure a
 * prefix in bytes. The three functions share character_length and take a byte that starts no valid
 * character as one unit, so each loop moves forward on malformed input too.
 */
#include "history/text_case.h"

#include <glib.h>

namespace history {
namespace {

// The length in bytes of the character at the start of text, or 0 if it is not UTF-8.
std::size_t character_length(std::string_view text) {
  const gunichar c = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
  // GLib answers -1 for an invalid sequence and -2 for one that is cut short.
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return 0;
  return static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data());
}

}  // namespace

std::string UCase(std::string_view Text) {
  std::string upper;
  upper.reserve(Text.size());
  while (!Text.empty()) {
    const std::size_t length = character_length(Text);
    // ASCII and stray bytes go one byte at a time; a stray byte lies outside a to z and so passes
    // unchanged.
    if (length == 0 || (length == 1 && static_cast<unsigned char>(Text[0]) < 0x80)) {
      const char c = Text[0];
      upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      Text.remove_prefix(1);
      continue;
    }
    char buffer[6];
    const gint written = g_unichar_to_utf8(g_unichar_toupper(g_utf8_get_char(Text.data())), buffer);
    upper.append(buffer, static_cast<std::size_t>(written));
    Text.remove_prefix(length);
  }
  return upper;
}

std::size_t CharacterCount(std::string_view Text) {
  std::size_t count = 0;
  while (!Text.empty()) {
    const std::size_t length = character_length(Text);
    Text.remove_prefix(length == 0 ? 1 : length);
    ++count;
  }
  return count;
}

std::size_t CharacterPrefixBytes(std::string_view Text, std::size_t Count) {
  std::size_t bytes = 0;
  // For "éa", a Count of 1 gives 2 bytes and a Count of 5 stops at 3.
  for (; Count > 0 && bytes < Text.size(); --Count) {
    const std::size_t length = character_length(Text.substr(bytes));
    bytes += length == 0 ? 1 : length;
  }
  return bytes;
}

}  // namespace history
