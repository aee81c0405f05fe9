/*
 * Splits a list of wildcard patterns at semicolons and commas and tells whether a name fits at
 * least one, whatever its letter case. The constructor prepares each pattern as bytes with ASCII
 * letters lowered and, if it is valid UTF-8, as folded characters. Matches picks one form for each
 * pattern and name, and wildcard_match compares them.
 */
#include "platform/name_pattern.h"

#include <glib.h>

#include <memory>

#include "platform/ascii_text.h"

namespace platform {
namespace {

constexpr char32_t kAnyRun = '*';
constexpr char32_t kAnyOne = '?';

// Folds a valid UTF-8 text so that letter case no longer tells characters apart.
std::u32string folded(std::string_view text) {
  std::unique_ptr<gchar, decltype(&g_free)> fold(
      g_utf8_casefold(text.data(), static_cast<gssize>(text.size())), &g_free);
  // The fast conversion does not check its input, so callers must have validated the text.
  glong length = 0;
  std::unique_ptr<gunichar, decltype(&g_free)> characters(g_utf8_to_ucs4_fast(fold.get(), -1, &length),
                                                          &g_free);
  return std::u32string(reinterpret_cast<const char32_t*>(characters.get()), length);
}

// Wildcard matching with one remembered star: linear for the patterns people type.
template <typename Pattern, typename Name, typename Fold>
bool wildcard_match(const Pattern& pattern, const Name& name, Fold fold) {
  // The pattern must be folded already; fold is applied to the name only.
  const size_t none = static_cast<size_t>(-1);
  size_t p = 0, n = 0, star = none, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == kAnyRun) {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == kAnyOne || pattern[p] == fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != none) {
      // The last star takes one more character and matching restarts after it: "*ab" on "aab"
      // fails at the second "a", then succeeds from there.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kAnyRun) ++p;
  return p == pattern.size();
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

NamePattern::NamePattern(std::string_view Patterns) {
  while (!Patterns.empty()) {
    const auto end = Patterns.find_first_of(";,");
    const std::string_view piece = trimmed(Patterns.substr(0, end));
    Patterns = end == std::string_view::npos ? std::string_view{} : Patterns.substr(end + 1);
    // A list of separators and blanks alone leaves no pieces, and so matches every name.
    if (piece.empty()) continue;

    std::string pattern(MeansEveryName(piece) ? "*" : piece);
    // Without a wildcard the piece may stand anywhere in the name: "read" becomes "*read*".
    if (pattern.find_first_of("*?") == std::string::npos) pattern = "*" + pattern + "*";
    Piece made{pattern, {}, IsAscii(pattern),
                g_utf8_validate(pattern.data(), static_cast<gssize>(pattern.size()), nullptr) != FALSE};
    for (char& c : made.bytes) c = LowerAscii(c);
    if (made.utf8) made.text = folded(pattern);
    pieces_.push_back(std::move(made));
  }
}

bool NamePattern::Matches(std::string_view Name) const {
  if (pieces_.empty()) return true;
  const bool ascii_name = IsAscii(Name);
  const bool utf8_name =
      ascii_name || g_utf8_validate(Name.data(), static_cast<gssize>(Name.size()), nullptr);
  std::u32string folded_name;  // made once, and only for a name beyond ASCII
  for (const Piece& piece : pieces_) {
    // In this byte form "?" takes one byte, not one character.
    if ((ascii_name && piece.ascii) || !utf8_name || !piece.utf8) {
      // Bytes beyond ASCII that are not UTF-8 can only be compared as they stand.
      if (wildcard_match(piece.bytes, Name, [](char c) { return LowerAscii(c); })) return true;
      continue;
    }
    // An ASCII name gets here too when the piece is beyond ASCII.
    if (folded_name.empty()) folded_name = folded(Name);
    if (wildcard_match(piece.text, folded_name, [](char32_t c) { return c; })) return true;
  }
  return false;
}

}  // namespace platform
