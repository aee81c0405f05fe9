// Letter case for the address box's comparisons.
#pragma once

#include <string>
#include <string_view>

namespace history {

// Upper-cases Text one character at a time, so that the result has exactly as many
// characters as Text (ß stays ß). Bytes that are not UTF-8 are kept as they are.
std::string UCase(std::string_view Text);

// The number of characters of a UTF-8 text; each stray byte counts as one.
std::size_t CharacterCount(std::string_view Text);

// The number of bytes of the first Count characters of Text, counted as CharacterCount
// counts them; Text.size() when it has fewer.
std::size_t CharacterPrefixBytes(std::string_view Text, std::size_t Count);

}  // namespace history
