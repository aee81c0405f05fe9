#include "addressbox/auto_complete.h"

#include <algorithm>
#include <array>
#include <string>

#include "history/text_case.h"
#include "platform/virtual_key_codes.h"

namespace addressbox {
namespace {

// Releases that never complete: a proposal deleted with Backspace or Delete stays deleted.
constexpr std::array<int16_t, 5> kKeysLeftOut = {platform::vbKeyReturn, platform::vbKeyBack,
                                                 platform::vbKeyShift, platform::vbKeyClear,
                                                 platform::vbKeyDelete};

// Tried in this order on the upper-case entry; each is as many characters as bytes.
constexpr std::array<std::string_view, 3> kPrefixes = {"HTTP://", "HTTPS://", "FILE:///"};

std::size_t prefix_length(std::string_view upper) {
  // Most entries begin with neither letter; they are told at the first byte.
  if (upper.empty() || (upper[0] != 'H' && upper[0] != 'F')) return 0;
  for (const std::string_view prefix : kPrefixes)
    if (upper.starts_with(prefix)) return prefix.size();
  return 0;
}

// Whether the first `count` characters of text are typed, which is `count` characters long.
bool begins_with(std::string_view text, std::string_view typed, std::size_t count) {
  return text.starts_with(typed) && history::CharacterPrefixBytes(text, count) == typed.size();
}

Completion complete(std::string_view entry, std::size_t start) {
  const std::size_t length = history::CharacterCount(entry);
  return {entry, static_cast<int>(start), static_cast<int>(length - start)};
}

}  // namespace

std::optional<Completion> AutoComplete(std::string_view BoxText, int16_t KeyCode,
                                       bool bUpdatingList, const history::AddressList& Entries) {
  if (std::find(kKeysLeftOut.begin(), kKeysLeftOut.end(), KeyCode) != kKeysLeftOut.end())
    return std::nullopt;
  if (bUpdatingList) return std::nullopt;
  const std::size_t typed_length = history::CharacterCount(BoxText);
  const std::string typed = history::UCase(BoxText);
  for (std::size_t index = 0; index < Entries.size(); ++index) {
    const std::string_view upper = Entries.upper(index);
    if (const std::size_t p = prefix_length(upper);
        p > 0 && begins_with(upper.substr(p), typed, typed_length))
      return complete(Entries.text(index), typed_length + p);
    if (begins_with(upper, typed, typed_length)) return complete(Entries.text(index), typed_length);
  }
  return std::nullopt;
}

}  // namespace addressbox
