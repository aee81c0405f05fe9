/*
 * Drives the window's handling of finished navigations and late page names through a fake browser
 * whose events are raised by hand. A test sets the location and name the browser will report,
 * emits NavigateComplete2 or TitleChange, and then compares the address list, its selection and
 * text, the window title and bUpdatingList with what is expected. The fixture's Click handler
 * samples bUpdatingList at the moment of each Click, since the flag is already cleared by the time
 * the event returns. Reads of LocationURL and LocationName are not logged in Brow->calls, so an
 * empty log there means that no browser command was issued.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "form_fixture.h"

namespace {

using testing_support::FormTest;

class VisitRecordingTest : public FormTest {
 protected:
  // The base constructor has already built form, so its address box exists and can be connected to
  // here.
  VisitRecordingTest() {
    form->cboAddress.Click.connect([this] { clicks_seen_updating.push_back(form->bUpdatingList); });
  }
  // Copies the rows in list order, duplicates and empty texts included, so one comparison checks
  // content, order and length.
  std::vector<std::string> entries() const {
    std::vector<std::string> texts;
    const auto& list = form->cboAddress.list();
    for (std::size_t i = 0; i < list.size(); ++i) texts.emplace_back(list.text(i));
    return texts;
  }
  // For each Click the box raised, whether bUpdatingList was set at that moment.
  std::vector<bool> clicks_seen_updating;
};

TEST_F(VisitRecordingTest, CompletedNavigationSelectsItsEntryWithoutAskingForAnything) {
  // Each row gives the list before the visit, what the browser reports, which of its members
  // throw, and the expected result. In the row with equal entries, rows 1 and 2 both match and 1
  // is expected, so "lower" means the smaller index.
  const struct {
    const char* name;
    std::vector<std::string> before;
    std::string location;
    std::set<std::string> failing;
    std::vector<std::string> after;
    int selected;  // -1: nothing selected
    std::string title;
  } cases[] = {
      {"first entry", {}, "http://site.example/", {}, {"site.example/"}, 0, "Site"},
      {"new entry at the end",
       {"a.example/"},
       "http://site.example/",
       {},
       {"a.example/", "site.example/"},
       1,
       "Site"},
      {"equal entries: the lower one",
       {"a.example/", "site.example/", "site.example/"},
       "http://site.example/",
       {},
       {"a.example/", "site.example/", "site.example/"},
       1,
       "Site"},
      {"letter case counts",
       {"Site.example/"},
       "http://site.example/",
       {},
       {"Site.example/", "site.example/"},
       1,
       "Site"},
      {"empty entry", {"a.example/"}, "http://", {}, {"a.example/", ""}, 1, "Site"},
      {"https kept whole", {}, "https://site.example/", {}, {"https://site.example/"}, 0, "Site"},
      {"local file",
       {},
       "file:///home/u/My%20Pages/a.htm",
       {},
       {"/home/u/My Pages/a.htm"},
       0,
       "Site"},
      {"about: page", {"a.example/"}, "about:blank", {}, {"a.example/"}, -1, "Quillmere"},
      {"unreadable location",
       {"a.example/"},
       "http://site.example/",
       {"LocationURL"},
       {"a.example/"},
       -1,
       "Quillmere"},
      {"unreadable name",
       {},
       "http://site.example/",
       {"LocationName"},
       {"site.example/"},
       0,
       "Quillmere"},
  };
  // Every case gets a window of its own, because entries, selection and title left by one case
  // would change the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto browser = std::make_unique<testing_support::FakeBrowser>();
    // The raw pointer is taken before the move, since the form owns the browser afterwards.
    // Assigning form destroys the previous window, and from then on the old value of Brow would
    // dangle.
    Brow = browser.get();
    form = std::make_unique<app::Form1>(std::move(browser), settings, folder.path());
    clicks_seen_updating.clear();
    // The handler made in the fixture's constructor belongs to the first window's box, so each new
    // box needs its own.
    form->cboAddress.Click.connect([this] { clicks_seen_updating.push_back(form->bUpdatingList); });
    for (const std::string& entry : c.before) form->cboAddress.list().append(entry);
    // Set beforehand so that the check for false below proves the event cleared it, also in the
    // rows where nothing is recorded.
    form->bUpdatingList = true;
    Brow->location_url = c.location;
    Brow->location_name = "Site";
    Brow->failing = c.failing;

    Brow->NavigateComplete2.emit();

    EXPECT_EQ(entries(), c.after);
    EXPECT_EQ(form->cboAddress.get_active_row_number(), c.selected);
    // With -1 there is no entry to index in after, and the text is left unchecked.
    if (c.selected >= 0) {
      EXPECT_EQ(form->cboAddress.entry().get_text(), c.after[c.selected]);
    }
    // "Quillmere" is expected where no page name was taken: for the about: page and when either
    // property throws.
    EXPECT_EQ(form->get_title(), c.title);
    EXPECT_FALSE(form->bUpdatingList);
    // The selection's one Click came while the list was being updated, so it asked for nothing.
    EXPECT_EQ(clicks_seen_updating, std::vector<bool>(c.selected >= 0 ? 1 : 0, true));
    // Selecting an entry must not navigate to it again, as the page is already there.
    EXPECT_TRUE(Brow->calls.empty());
  }
}

// The second report finds the entry already listed, so the list stays at one row while row 0 is
// selected again. That is why two Clicks are expected, both with the flag set.
TEST_F(VisitRecordingTest, TwoReportsForOnePageDoNotGrowTheList) {
  Brow->location_url = "http://site.example/";
  Brow->location_name = "Site";
  Brow->NavigateComplete2.emit();
  Brow->NavigateComplete2.emit();
  EXPECT_EQ(entries(), std::vector<std::string>{"site.example/"});
  EXPECT_EQ(form->cboAddress.get_active_row_number(), 0);
  EXPECT_EQ(clicks_seen_updating, (std::vector<bool>{true, true}));
  EXPECT_TRUE(Brow->calls.empty());
}

// After an ordinary visit, an about: page must leave entry, text and title as they were, yet still
// clear the flag that was set before the event.
TEST_F(VisitRecordingTest, AboutPageLeavesWhatTheLastVisitShowed) {
  Brow->location_url = "http://site.example/";
  Brow->location_name = "Site";
  Brow->NavigateComplete2.emit();
  Brow->location_url = "about:<p>typed text";
  Brow->location_name = "about:<p>typed text";
  form->bUpdatingList = true;
  Brow->NavigateComplete2.emit();
  EXPECT_EQ(entries(), std::vector<std::string>{"site.example/"});
  EXPECT_EQ(form->cboAddress.entry().get_text(), "site.example/");
  EXPECT_EQ(form->get_title(), "Site");
  EXPECT_FALSE(form->bUpdatingList);
}

// A name learned after the visit was recorded captions the window and touches nothing else,
// so that what the user types into the box meanwhile stays.
TEST_F(VisitRecordingTest, ALateNameChangesTheCaptionOnly) {
  // In the last row the event itself carries "Late name" but LocationName throws, and the title
  // stays "Site". The caption therefore depends on the property and not on the event's argument
  // alone.
  const struct {
    const char* name;
    std::string location;
    std::set<std::string> failing;
    std::string title;
  } cases[] = {
      {"recorded page", "http://site.example/", {}, "Late name"},
      {"about: page", "about:<title>Late name</title>", {}, "Site"},
      {"unreadable location", "http://site.example/", {"LocationURL"}, "Site"},
      {"unreadable name", "http://site.example/", {"LocationName"}, "Site"},
  };
  // All cases share one window. Recording the same visit again at the start of each puts the title
  // back to "Site" and leaves the list at one entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Failures left from the previous case would spoil the visit that sets this one up.
    Brow->failing.clear();
    Brow->location_url = "http://site.example/";
    Brow->location_name = "Site";
    Brow->NavigateComplete2.emit();
    form->cboAddress.entry().set_text("typed meanwhile");
    // Drops the Click raised by the setup visit, so that whatever is seen later comes from
    // TitleChange.
    clicks_seen_updating.clear();
    Brow->location_url = c.location;
    Brow->location_name = "Late name";
    // Applied after the setup visit, so that it affects the title event alone.
    Brow->failing = c.failing;

    Brow->TitleChange.emit("Late name");

    EXPECT_EQ(form->get_title(), c.title);
    EXPECT_EQ(form->cboAddress.entry().get_text(), "typed meanwhile");
    EXPECT_EQ(entries(), std::vector<std::string>{"site.example/"});
    EXPECT_TRUE(clicks_seen_updating.empty());
    EXPECT_TRUE(Brow->calls.empty());
  }
}

}  // namespace
