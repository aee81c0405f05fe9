/*
 * Drives the main window through start-up and shut-down and checks what becomes of the address
 * history: Form_Load reads it from a settings store, finished navigations add to it, and Unload
 * writes it back. Two tests use the fixture's window, browser and store; the other two build their
 * own window because they need a prepared or a failing store. Form_Load comes first on each
 * window, since the list, the bUpdatingList flag and the start page are looked at after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "platform/key_file_settings_store.h"
#include "platform/send_keys.h"

namespace {

using testing_support::FakeBrowser;
using testing_support::FormTest;
using testing_support::MessageBoxAnswerer;
using Values = std::map<std::string, std::string>;  // key to value, in Quillmere/Settings

std::vector<std::string> entries_of(const history::AddressList& list) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < list.size(); ++i) texts.emplace_back(list.text(i));
  return texts;
}

// An empty list alone does not decide the flag. With no stored count bUpdatingList stays true
// after Form_Load, while a stored count of zero clears it although the list is just as empty. The
// stored numbers carry a leading space and the entry keys have two spaces before the index, so
// both have to match to the character.
TEST_F(FormTest, LoadFillsTheListFromTheStoreBeforeTheStartPage) {
  const struct {
    const char* name;
    Values stored;
    std::vector<std::string> entries;
    std::string shown;
    bool updating_after;
  } cases[] = {
      {"first run", {}, {}, "", true},
      {"flags after Load with a stored count of zero", {{"MRUcount", " 0"}}, {}, "", false},
      {"stored entries",
       {{"MRUcount", " 2"}, {"MRU  0", "b.example/"}, {"MRU  1", "a.example/"}},
       {"b.example/", "a.example/"},
       "b.example/",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::MemorySettingsStore store;
    for (const auto& [key, value] : c.stored) store.values[{"Quillmere", "Settings", key}] = value;
    auto browser = std::make_unique<FakeBrowser>();
    // Taken before the move, because the window owns the browser afterwards; it is used only while
    // window lives.
    FakeBrowser* brow = browser.get();
    app::Form1 window(std::move(browser), store, folder.path());
    window.Form_Load();
    EXPECT_EQ(entries_of(window.cboAddress.list()), c.entries);
    EXPECT_EQ(window.cboAddress.entry().get_text(), c.shown);
    EXPECT_EQ(window.bUpdatingList, c.updating_after);
    // Selecting entry 0 asked for nothing: the start page is all that start-up shows.
    const std::vector<FakeBrowser::Call> start_page_only = {{"Navigate", folder / "Blank.htm"}};
    EXPECT_EQ(brow->calls, start_page_only);
  }
}

TEST_F(FormTest, FirstRunIgnoresEnterUntilTheStartPageIsRecorded) {
  form->Form_Load();
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->cboAddress.entry().grab_focus();
  form->cboAddress.entry().set_text("site.example");
  // Drops the calls Form_Load made, so that a call seen after Enter could only come from Enter.
  Brow->calls.clear();
  platform::SendKeys("{ENTER}");
  EXPECT_TRUE(Brow->calls.empty());

  Brow->location_url = "file://" + form->StartPagePath();
  Brow->location_name = "Quillmere";
  Brow->NavigateComplete2.emit();
  EXPECT_FALSE(form->bUpdatingList);
  EXPECT_EQ(form->cboAddress.entry().get_text(), form->StartPagePath());
}

TEST_F(FormTest, ClosingSavesTheHistoryAndCommitsItOnce) {
  form->Form_Load();
  // The later page is stored first and the scheme is dropped: visiting a.example and then
  // b.example gives "b.example/" at index 0 and "a.example/" at index 1. The whole map is
  // compared, so an extra key fails the test too.
  for (const char* location : {"http://a.example/", "http://b.example/"}) {
    Brow->location_url = location;
    Brow->NavigateComplete2.emit();
  }
  form->Unload(app::vbFormControlMenu);
  EXPECT_EQ(settings.values, (std::map<testing_support::MemorySettingsStore::Key, std::string>{
                                 {{"Quillmere", "Settings", "MRUcount"}, " 2"},
                                 {{"Quillmere", "Settings", "MRU  0"}, "b.example/"},
                                 {{"Quillmere", "Settings", "MRU  1"}, "a.example/"}}));
  EXPECT_EQ(settings.commits, 1);
}

TEST_F(FormTest, FailedSaveIsReportedAndClosingGoesOn) {
  // A file where the settings folder should be: nobody, root included, can save there.
  testing_support::write_file(folder / "config", "");
  platform::KeyFileSettingsStore store(folder / "config");
  auto browser = std::make_unique<FakeBrowser>();
  app::Form1 window(std::move(browser), store, folder.path());
  window.Form_Load();
  ASSERT_TRUE(testing_support::show_and_focus(window));
  // Has to exist before Unload, which brings up the box it answers and records.
  MessageBoxAnswerer answer;
  window.Unload(app::vbFormControlMenu);
  ASSERT_TRUE(testing_support::run_until([&] { return !answer.seen().empty(); }));
  EXPECT_EQ(answer.seen()[0].title, "Quillmere");
  EXPECT_NE(answer.seen()[0].text.find(folder / "config"), std::string::npos)
      << answer.seen()[0].text;
  EXPECT_FALSE(window.get_visible());
  // Shut-down stopped at the failing save, before the start page was deleted.
  EXPECT_EQ(access(window.StartPagePath().c_str(), F_OK), 0);
}

}  // namespace
