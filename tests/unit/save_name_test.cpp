/*
 * Pins the file name proposed for a page that is being saved. SuggestedSaveName makes it from the
 * title or else the address, and NameForKind fits the extension to the chosen kind of file.
 */
#include "browser/save_name.h"

#include <gtest/gtest.h>

namespace {

// Slashes become dashes, line breaks and tabs become blanks, and leading dots and blanks go. If
// nothing is left of the title, the last part of the path serves, without its extension, then the
// host, then "page".
TEST(SaveName, ComesFromTheTitleOrElseTheAddress) {
  const struct {
    std::string title, uri, name;
  } cases[] = {
      {"Quillmere", "file:///tmp/Blank.htm", "Quillmere"},
      {"News / Today", "http://site.example/", "News - Today"},
      {"  ..hidden ", "http://site.example/", "hidden"},
      {"line\nbreak\ttab", "", "line break tab"},
      {"", "http://site.example/docs/My%20Page.html", "My Page"},
      {"", "http://site.example/docs/", "docs"},
      {"", "http://site.example", "site.example"},
      {"   ", "", "page"},
      {"..", "about:blank", "blank"},
      {"", "", "page"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(browser::SuggestedSaveName(c.title, c.uri), c.name) << c.title << " | " << c.uri;
}

TEST(SaveName, LongTitlesAreCutWithoutSplittingACharacter) {
  std::string title;
  // 150 characters make 300 bytes, well over the limit of 200.
  for (int i = 0; i < 150; ++i) title += "\u00e9";  // two bytes each
  const std::string name = browser::SuggestedSaveName(title, "");
  EXPECT_LE(name.size(), 200u);
  EXPECT_GE(name.size(), 198u);
  EXPECT_EQ(name.size() % 2, 0u) << "a character was split";
}

TEST(SaveName, TheKindChosenGivesTheExtension) {
  // The first extension of a kind is the one added; the others are accepted as they stand.
  // "Page.htm" stays as a page, while "Page.HTM" becomes "Page.mhtml" as an archive.
  constexpr std::string_view archive[] = {".mhtml", ".mht"};
  constexpr std::string_view page[] = {".html", ".htm"};
  const struct {
    std::string name;
    std::span<const std::string_view> kind;
    std::string result;
  } cases[] = {
      {"report", page, "report.html"},
      {"report", archive, "report.mhtml"},
      {"Page.mhtml", page, "Page.html"},
      {"Page.HTM", archive, "Page.mhtml"},
      {"Page.htm", page, "Page.htm"},
      {"Page.MHT", archive, "Page.MHT"},
      {"notes.txt", page, "notes.txt"},
      {"v1.2 notes", page, "v1.2 notes.html"},
      {"Chapter 3.1", archive, "Chapter 3.1.mhtml"},
      {"v1.2 notes.html", archive, "v1.2 notes.mhtml"},
      {".html", archive, ".html.mhtml"},
      {"report.", page, "report.html"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(browser::NameForKind(c.name, c.kind), c.result) << c.name;
}

}  // namespace
