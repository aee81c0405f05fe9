// Letter case of ASCII text, for the byte-wise comparisons of the file search.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

inline bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

inline void LowerAscii(char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) data[i] = LowerAscii(data[i]);
}

}  // namespace platform
