// The names a file search looks for: "*" stands for any run of characters and "?" for one,
// letter case is ignored, and several patterns may be given, separated by ";" or ",".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// "*.*" stands for every name, dotted or not, folders too, as it has since names had to have
// a dot.
inline bool MeansEveryName(std::string_view pattern) { return pattern == "*.*"; }

class NamePattern {
 public:
  // An empty text, or one of blanks and separators alone, matches every name. A pattern
  // without "*" or "?" matches every name that holds it, as the shell's own search did.
  explicit NamePattern(std::string_view Patterns);

  bool Matches(std::string_view Name) const;

 private:
  struct Piece {
    std::string bytes;    // ASCII letters lowered, every other byte as given
    std::u32string text;  // case-folded characters, for names beyond ASCII
    bool ascii;
    bool utf8;  // text holds the pattern; a pattern that is not UTF-8 has bytes alone
  };

  std::vector<Piece> pieces_;
};

}  // namespace platform
