#include "history/visit_recording.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using history::EntryText;
using history::ReplaceAll;

TEST(ReplaceAll, ReplacesEveryOccurrenceLeftToRight) {
  const struct {
    std::string SourceString, ReplaceThis, WithThis, result;
  } cases[] = {
      {"aaa", "aa", "x", "xa"},      {"aaaa", "aa", "x", "xx"},
      {"a%20B", "%20", " ", "a B"},  {"abc", "B", "x", "abc"},
      {"", "%20", " ", ""},          {"abc", "", "x", "abc"},
      {"a%20b%20", "%20", "", "ab"}, {"%20a%20", "%20", "--", "--a--"},
      {"%20%20", "%20", " ", "  "},  {"x", "x", "xx", "xx"},
      {"%2%20", "%20", "_", "%2_"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReplaceAll(c.SourceString, c.ReplaceThis, c.WithThis), c.result)
        << c.SourceString << " / " << c.ReplaceThis << " / " << c.WithThis;
}

TEST(EntryText, LocationsBecomeEntriesThatLeadBackToTheirPages) {
  const struct {
    std::string location;
    std::optional<std::string> entry;
  } cases[] = {
      {"about:blank", std::nullopt},
      {"about:<b>hi</b>", std::nullopt},
      {"About:blank", "About:blank"},
      {"ABOUT:x", "ABOUT:x"},
      {"http://site.example/", "site.example/"},
      {"http://site.example/a%20b%20c.htm", "site.example/a b c.htm"},
      {"http://fileserver.example/x.htm", "fileserver.example/x.htm"},
      {"http://filex", "filex"},
      {"http://", ""},
      {"https://site.example/", "https://site.example/"},
      {"https://site.example/a%20b", "https://site.example/a b"},
      {"file:///home/u/My%20Pages/a.htm", "/home/u/My Pages/a.htm"},
      {"file:///home/u/a.htm", "/home/u/a.htm"},
      {"file:///home/u/caf%C3%A9.htm", "/home/u/caf%C3%A9.htm"},
      {"file://localhost/home/u/a.htm", "/home/u/a.htm"},
      {"file://server/share/a.htm", "file://server/share/a.htm"},
      {"ftp://host.example/", "ftp://host.example/"},
      {"HTTP://SITE.EXAMPLE/", "HTTP://SITE.EXAMPLE/"},
      {"FILE:///a.htm", "FILE:///a.htm"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryText(c.location), c.entry) << c.location;
}

}  // namespace
