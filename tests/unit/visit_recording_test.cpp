/*
 * Checks how a finished navigation reaches the address list. EntryText turns a page's location
 * into the text of an entry, or into none, and ReplaceAll is the text replacement tested beside
 * it. on_Brow_NavigateComplete2 gets readers that log each call and can throw, so the order of its
 * steps can be compared as a list of strings.
 */
#include "history/visit_recording.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using history::EntryText;
using history::ReplaceAll;
using history::on_Brow_NavigateComplete2;

// A match is used up before the search goes on, so "aaa" gives "xa", and inserted text is not
// searched again, so "x" to "xx" ends. Case counts, and an empty search text changes nothing.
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

// The location is read first, the page's name only once its entry is selected; a read that
// fails skips its own step and nothing else.
TEST(VisitRecording, ReadsTheLocationFirstAndTheNameAfterTheSelection) {
  const struct {
    const char* what;
    bool location_fails, name_fails;
    std::vector<std::string> steps;
  } cases[] = {
      {"both read", false, false,
       {"LocationURL", "selected 0", "LocationName", "caption Site"}},
      {"unreadable location", true, false, {"LocationURL"}},
      {"unreadable name", false, true, {"LocationURL", "selected 0", "LocationName"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    history::AddressList List;
    std::vector<std::string> steps;
    // The list starts empty, so the entry for the visit is expected at index 0.
    List.signal_selected.connect(
        [&](std::size_t index) { steps.push_back("selected " + std::to_string(index)); });
    const auto reader = [&](const char* name, bool fails, const char* value) {
      // The returned reader outlives this call, so it copies the parameters and refers only to
      // steps, which lives as long as the case.
      return [&steps, name, fails, value] {
        // The call is logged before it can throw, so a failed read still appears among the steps.
        steps.push_back(name);
        if (fails) throw std::runtime_error("cannot read");
        return std::string(value);
      };
    };
    bool bUpdatingList = false;
    const auto SetCaption = [&](const std::string& text) { steps.push_back("caption " + text); };
    on_Brow_NavigateComplete2(reader("LocationURL", c.location_fails, "http://site.example/"),
                              reader("LocationName", c.name_fails, "Site"), List, bUpdatingList,
                              SetCaption);
    EXPECT_EQ(steps, c.steps);
    // The flag must be down again on every path, also when a reader has thrown.
    EXPECT_FALSE(bUpdatingList);
  }
}

}  // namespace
