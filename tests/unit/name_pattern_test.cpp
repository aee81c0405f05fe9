#include <gtest/gtest.h>

#include "platform/name_pattern.h"

namespace {

TEST(NamePattern, MatchesNamesAsTheShellsSearchDid) {
  const struct {
    const char* patterns;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.txt", "notes.txt", true},
      {"*.txt", "NOTES.TXT", true},
      {"*.TXT", "notes.txt", true},
      {"*.txt", "notes.txt.bak", false},
      {"*.txt", ".txt", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"a*c", "ac", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxcyyb", false},
      {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"**", "", true},
      {"?", "", false},
      // A pattern without wildcards finds the names that hold it.
      {"port", "Report-2024.doc", true},
      {"port", "Rep.doc", false},
      // Several patterns, separated by ";" or ",", with blanks around them.
      {"*.md; *.txt", "a.txt", true},
      {"*.md,*.txt", "a.md", true},
      {"*.md , *.txt", "a.doc", false},
      // "*.*" is every name, with a dot or without; other patterns keep their dot.
      {"*.*", "a.b", true},
      {"*.*", "Makefile", true},
      {" *.* ", "folder", true},
      {"*.md; *.*", "README", true},
      {"a*.*", "about", false},
      {"*.*.*", "a.b", false},
      // Nothing to look for finds everything.
      {"", "anything", true},
      {" ; , ", "anything", true},
      // Letter case beyond ASCII, and "?" as one character rather than one byte.
      {"äpfel*", "ÄPFEL.txt", true},
      {"?pfel.txt", "Äpfel.txt", true},
      {"STRASSE", "straße", true},
      {"*.txt", "\xC4pfel.txt", true},  // a name that is not UTF-8
      {"?pfel.txt", "\xC4pfel.txt", true},
      {"ä*", "\xC4pfel.txt", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::NamePattern(c.patterns).Matches(c.name), c.matches)
        << '"' << c.patterns << "\" against \"" << c.name << '"';
}

}  // namespace
