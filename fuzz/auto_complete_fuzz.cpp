// Auto-complete against a slow reference that follows the rule word for word: each text cut
// into characters, each character upper-cased on its own, the prefixes tried in their
// order, the first matching entry winning and its tail tried before its whole text.
//
// Input: a first line with the key code ("65", with "u" after it while the program
// fills the list), a second line with the box text, then one entry per line.
#include <glib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbox/auto_complete.h"
#include "check.h"
#include "history/address_list.h"

namespace {

using fuzzing::check;
using Characters = std::vector<std::string>;

// The length of the UTF-8 sequence at the start of text, as RFC 3629 allows it, or 0.
std::size_t sequence_length(std::string_view text) {
  auto byte = [&](std::size_t at) {
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
  };
  auto in = [&](std::size_t at, unsigned low, unsigned high) {
    return byte(at) >= low && byte(at) <= high;
  };
  const unsigned lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
    return in(1, low, high) && in(2, 0x80, 0xBF) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
    return in(1, low, high) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  }
  return 0;
}

// The upper-case form of text, one character at a time; a byte that begins no character
// is a character of its own and stays as it is.
Characters upper_characters(std::string_view text) {
  Characters characters;
  while (!text.empty()) {
    const std::size_t length = sequence_length(text);
    if (length == 0) {
      characters.emplace_back(1, text[0]);
      text.remove_prefix(1);
      continue;
    }
    const gunichar c = g_utf8_get_char(std::string(text.substr(0, length)).c_str());
    char buffer[8] = {};
    characters.emplace_back(buffer, g_unichar_to_utf8(g_unichar_toupper(c), buffer));
    text.remove_prefix(length);
  }
  return characters;
}

// Whether the first characters of text are exactly those of start.
bool begins_with(const Characters& text, std::size_t from, const Characters& start) {
  if (text.size() < from + start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (text[from + i] != start[i]) return false;
  return true;
}

struct Expected {
  std::size_t index;
  int start, length;
};

std::optional<Expected> reference(std::string_view box, int16_t key, bool updating,
                                  const std::vector<std::string>& entries) {
  for (int16_t left_out : {13, 8, 16, 12, 46})
    if (key == left_out) return std::nullopt;
  if (updating) return std::nullopt;
  const Characters typed = upper_characters(box);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const Characters entry = upper_characters(entries[index]);
    std::size_t p = 0;
    for (const char* prefix : {"HTTP://", "HTTPS://", "FILE:///"}) {
      if (begins_with(entry, 0, upper_characters(prefix))) {
        p = std::string_view(prefix).size();
        break;
      }
    }
    std::size_t start = 0;
    if (p > 0 && begins_with(entry, p, typed))
      start = p + typed.size();
    else if (begins_with(entry, 0, typed))
      start = typed.size();
    else
      continue;
    return Expected{index, static_cast<int>(start), static_cast<int>(entry.size() - start)};
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = fuzzing::split_lines<2>({reinterpret_cast<const char*>(data), size});
  const std::string head(lines.first[0]);
  const auto key = static_cast<int16_t>(std::strtol(head.c_str(), nullptr, 10));
  const bool updating = head.find('u') != std::string::npos;
  const std::string_view box = lines.first[1];

  std::vector<std::string> entries;
  history::AddressList list;
  for (std::string_view rest = lines.rest; !rest.empty() && entries.size() < 64;) {
    const std::size_t end = rest.find('\n');
    entries.emplace_back(rest.substr(0, end));
    list.append(entries.back());
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }

  const auto completion = addressbox::AutoComplete(box, key, updating, list);
  const auto expected = reference(box, key, updating, entries);
  check(completion.has_value() == expected.has_value(), "a completion exactly when one is due");
  if (!completion) return 0;
  check(completion->Text.data() == list.text(expected->index).data(), "the first matching entry");
  check(completion->SelStart == expected->start, "the selection starts after what was typed");
  check(completion->SelLength == expected->length, "the selection runs to the entry's end");
  return 0;
}
