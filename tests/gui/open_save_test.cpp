/*
 * Tests opening a local file and saving the shown page, from the button click to the request that
 * reaches the fake browser. A chooser function stands in for the file dialog: it records what each
 * showing was asked and returns the answer the test has set. For both commands, cancels, missing
 * files and failing browser calls must end without a request, an exception or a message box.
 */
#include "commands/open_save.h"

#include <gtest/gtest.h>

#include "form_fixture.h"

namespace {

using platform::CommonDialog;
using testing_support::FakeBrowser;
using testing_support::FormTest;
using testing_support::MessageBoxAnswerer;

// The file dialog's side of one showing: what it was asked, and how the user leaves it.
class OpenTest : public FormTest {
 protected:
  // The chooser reads answer when the dialog is shown, not when it is connected, so a test can
  // change it between clicks.
  OpenTest() {
    form->CommonDialog1.set_chooser([this](const CommonDialog::OpenRequest& request) {
      asked.push_back(request);
      return answer;
    });
  }
  CommonDialog::OpenAnswer answer;
  std::vector<CommonDialog::OpenRequest> asked;
};

TEST_F(OpenTest, ShowsAnExistingFileAndNothingElse) {
  testing_support::write_file(folder / "page.htm", "<p>here");
  testing_support::write_file(folder / "notes.txt", "plain");
  // The first four rows end without a request, two of them although the user confirmed a path: the
  // file has to exist when the dialog closes. The last row shows that the extension plays no part
  // once "All files" let the user pick it.
  const struct {
    const char* what;
    CommonDialog::OpenAnswer answer;
    std::vector<FakeBrowser::Call> calls;
  } cases[] = {
      {"cancelled", {false, "", folder.path()}, {}},
      {"no name", {true, "", folder.path()}, {}},
      {"file gone", {true, folder / "gone.htm", folder.path()}, {}},
      {"folder gone", {true, folder / "gone/page.htm", folder.path()}, {}},
      {"a page", {true, folder / "page.htm", folder.path()}, {{"Navigate", folder / "page.htm"}}},
      {"any kind",
       {true, folder / "notes.txt", folder.path(), 1},
       {{"Navigate", folder / "notes.txt"}}},
  };
  MessageBoxAnswerer boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answer = c.answer;
    Brow->calls.clear();
    asked.clear();
    EXPECT_NO_THROW(form->cmdOpen.clicked());
    EXPECT_EQ(Brow->calls, c.calls);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Open Local Web Page");
    EXPECT_EQ(asked[0].filters, (std::vector<platform::FileFilterEntry>{
                                    {"Web Pages (*.htm;*.html)", {"*.htm", "*.html"}},
                                    {"All files (*.*)", {"*.*"}}}));
  }
  // Lets the main loop run once after all the cases, so that a box that was only queued would be
  // seen as well.
  testing_support::pump();
  EXPECT_TRUE(boxes.seen().empty());
}

TEST_F(OpenTest, FailingNavigationEndsSilently) {
  testing_support::write_file(folder / "page.htm", "<p>here");
  answer = {true, folder / "page.htm", folder.path()};
  Brow->failing = {"Navigate"};
  // Called directly, because glibmm would catch an exception leaving a clicked handler and
  // EXPECT_NO_THROW would not see it.
  EXPECT_NO_THROW(commands::on_cmdOpen_Click(
      *Brow, form->CommonDialog1, [&](std::string Filename) { return form->FileExists(Filename); }));
}

TEST_F(OpenTest, NextShowingStartsWhereTheLastWasLeft) {
  testing_support::write_file(folder / "page.htm", "<p>here");
  answer = {true, folder / "page.htm", folder.path(), 1};
  form->cmdOpen.clicked();
  // The second showing is cancelled after moving to another folder. Each showing records its
  // request before it is answered, so asked[1] shows what the first left behind and asked[2] what
  // the cancel did.
  answer = {false, "", "/tmp", 0};
  form->cmdOpen.clicked();
  form->cmdOpen.clicked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].folder, "");
  EXPECT_EQ(asked[1].folder, folder.path());
  EXPECT_EQ(asked[1].filter_index, 1);
  EXPECT_EQ(asked[1].file_name, folder / "page.htm");
  // A cancel keeps the file name, not the folder left behind.
  EXPECT_EQ(asked[2].folder, "/tmp");
  EXPECT_EQ(asked[2].file_name, folder / "page.htm");
}

// Both ways of cancelling leave FileName as it was; CancelError only decides whether ShowOpen
// returns or throws.
TEST_F(OpenTest, CancelIsAFailureOnlyWhenAskedToBe) {
  CommonDialog& dialog = form->CommonDialog1;
  dialog.FileName = "/kept.htm";
  answer = {false, "", folder.path()};
  dialog.CancelError = false;
  EXPECT_NO_THROW(dialog.ShowOpen());
  EXPECT_EQ(dialog.FileName, "/kept.htm");
  dialog.CancelError = true;
  EXPECT_THROW(dialog.ShowOpen(), platform::CommonDialogError);
  EXPECT_EQ(dialog.FileName, "/kept.htm");
}

TEST_F(FormTest, SaveHandsAnyShownPageToTheControlsSaveAs) {
  const FakeBrowser::Call save_as{
      "ExecWB", "", browser::OLECMDID_SAVEAS, browser::OLECMDEXECOPT_PROMPTUSER, {}};
  // Only an empty location counts as no page: a single space is still sent to the browser. In the
  // last two rows the address cannot be read or the command itself fails. The fake does not record
  // a call that fails, so they expect an empty list too.
  const struct {
    std::string location;
    std::set<std::string> failing;
    std::vector<FakeBrowser::Call> calls;
  } cases[] = {
      {"", {}, {}},
      {"file:///app/Blank.htm", {}, {save_as}},
      {"about: hello", {}, {save_as}},
      {" ", {}, {save_as}},
      {"http://site.example/", {"LocationURL"}, {}},
      {"http://site.example/", {"ExecWB"}, {}},
  };
  MessageBoxAnswerer boxes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    Brow->location_url = c.location;
    // Replaces the whole set, so a failure from one row does not carry over to the next.
    Brow->failing = c.failing;
    Brow->calls.clear();
    EXPECT_NO_THROW(form->cmdSave.clicked());
    EXPECT_EQ(Brow->calls, c.calls);
  }
  testing_support::pump();
  EXPECT_TRUE(boxes.seen().empty());
}

}  // namespace
