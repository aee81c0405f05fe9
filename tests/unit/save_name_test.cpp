#include "browser/save_name.h"

#include <gtest/gtest.h>

namespace {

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
  for (int i = 0; i < 150; ++i) title += "\u00e9";  // two bytes each
  const std::string name = browser::SuggestedSaveName(title, "");
  EXPECT_LE(name.size(), 200u);
  EXPECT_GE(name.size(), 198u);
  EXPECT_EQ(name.size() % 2, 0u) << "a character was split";
}

TEST(SaveName, ExtensionFollowsTheKindChosen) {
  const struct {
    std::string name, extension, result;
  } cases[] = {
      {"Page.mhtml", ".html", "Page.html"},       {"Page.html", ".mhtml", "Page.mhtml"},
      {"Page.HTM", ".mhtml", "Page.mhtml"},       {"Page", ".html", "Page.html"},
      {"v1.2 notes", ".html", "v1.2 notes.html"}, {".html", ".mhtml", ".html.mhtml"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(browser::WithSaveExtension(c.name, c.extension), c.result) << c.name;
}

}  // namespace
