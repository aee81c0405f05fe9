/*
 * Checks ParseFilter, which splits a bar-separated filter text into descriptions with their
 * patterns, and FileNameGlob, whose result goes to the real fnmatch with no flags, so the ignoring
 * of letter case and the escaping of brackets must be in the glob text itself.
 */
#include "platform/file_filter.h"

#include <fnmatch.h>
#include <gtest/gtest.h>

namespace {

using platform::FileFilterEntry;

TEST(FileFilter, ParsesDescriptionsAndTheirPatternsInOrder) {
  // Blanks around a pattern are dropped but those of a description stay. Rest, with a bar and
  // nothing after it, is an entry without patterns, while Lonely, with no bar after it, gives no
  // entry.
  const struct {
    std::string filter;
    std::vector<FileFilterEntry> entries;
  } cases[] = {
      {"Web Pages (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*",
       {{"Web Pages (*.htm;*.html)", {"*.htm", "*.html"}}, {"All files (*.*)", {"*.*"}}}},
      {"Text|*.txt", {{"Text", {"*.txt"}}}},
      {"", {}},
      {"Pages | *.htm ; *.html ;|Rest|", {{"Pages ", {"*.htm", "*.html"}}, {"Rest", {}}}},
      {"Pages|*.htm|Lonely", {{"Pages", {"*.htm"}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ParseFilter(c.filter), c.entries) << c.filter;
}

TEST(FileFilter, GlobsMatchWithoutLetterCaseAndStarDotStarMatchesEveryFile) {
  const struct {
    std::string pattern, name;
    bool matches;
  } cases[] = {
      {"*.htm", "page.htm", true},    {"*.htm", "PAGE.HTM", true},
      {"*.htm", "page.html", false},  {"*.html", "Page.Html", true},
      {"*.*", "README", true},        {"*.*", ".hidden", true},
      {"*.*", "a.b", true},           {"page?.htm", "page1.HTM", true},
      {"[1].htm", "[1].htm", true},   {"[1].htm", "1.htm", false},
      {"*.txt", "notes.text", false},
  };
  for (const auto& c : cases) {
    const std::string glob = platform::FileNameGlob(c.pattern);
    EXPECT_EQ(fnmatch(glob.c_str(), c.name.c_str(), 0) == 0, c.matches)
        << c.pattern << " against " << c.name << " as " << glob;
  }
}

}  // namespace
