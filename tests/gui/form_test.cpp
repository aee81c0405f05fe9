/*
 * Checks the main window from its first state to its unloading, with a fake browser that records
 * calls and settings and folders that belong to the test. Form_Load writes the start page and then
 * navigates to it; unloading removes it again, so most lifetime tests look at that one file and at
 * the recorded calls. The last two tests let a file failure end the program in a child process and
 * check what it showed and saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/start_page.h"
#include "form_fixture.h"
#include "platform/key_file_settings_store.h"

namespace {

using testing_support::FakeBrowser;
using testing_support::FormTest;
using testing_support::MessageBoxAnswerer;
using testing_support::read_file;

// The text a control shows: a frame's or button's caption, a label's or text field's text.
std::string caption_of(Gtk::Widget& control) {
  // The casts are tried in turn, and a control of none of these kinds, such as the gauge, gives an
  // empty text. An address box is asked for the text of its inner entry.
  if (auto* frame = dynamic_cast<Gtk::Frame*>(&control)) return frame->get_label();
  if (auto* button = dynamic_cast<Gtk::Button*>(&control)) return button->get_label();
  if (auto* label = dynamic_cast<Gtk::Label*>(&control)) return label->get_text();
  if (auto* field = dynamic_cast<Gtk::Entry*>(&control)) return field->get_text();
  if (auto* box = dynamic_cast<addressbox::AddressBox*>(&control)) return box->entry().get_text();
  return "";
}

TEST_F(FormTest, ControlsStartWithTheirCaptionsAndStates) {
  EXPECT_EQ(form->get_title(), "Quillmere");
  EXPECT_FALSE(form->get_resizable());
  constexpr bool on = true, off = false;
  const struct {
    const char* name;
    Gtk::Widget& control;
    std::string caption;
    bool enabled;
  } controls[] = {
      {"Frame1", form->Frame1, "Editing Options", on},
      {"cmdEdit(0)", form->cmdEdit[0], "Cut", on},
      {"cmdEdit(1)", form->cmdEdit[1], "Copy", on},
      {"cmdEdit(2)", form->cmdEdit[2], "Paste", on},
      {"cmdEdit(3)", form->cmdEdit[3], "Select All", on},
      {"Frame3", form->Frame3, "The \"about: \" Method", on},
      {"Text1", form->Text1, "", on},
      {"Label2", form->Label2, "Add Your text", on},
      {"Frame2", form->Frame2, "Text Size", on},
      {"cmdText(0)", form->cmdText[0], "Tiny", on},
      {"cmdText(1)", form->cmdText[1], "Small", on},
      {"cmdText(2)", form->cmdText[2], "Medium", on},
      {"cmdText(3)", form->cmdText[3], "Big", on},
      {"cmdText(4)", form->cmdText[4], "Huge", on},
      {"cmdSave", form->cmdSave, "Save", on},
      {"cmdOpen", form->cmdOpen, "Open", on},
      {"cmdFindFiles", form->cmdFindFiles, "Find Files or Folders", on},
      {"cmdFindTxt", form->cmdFindTxt, "Find (on this page)", on},
      {"cmdRUR", form->cmdRUR, "RUR", on},
      {"cboAddress", form->cboAddress, "", on},
      {"cmdNav(3)", form->cmdNav[3], "Refresh", on},
      {"cmdNav(2)", form->cmdNav[2], "Stop", on},
      {"cmdNav(1)", form->cmdNav[1], "Forward", off},
      {"cmdNav(0)", form->cmdNav[0], "Back", off},
      {"Brow", Brow->widget(), "", on},
      {"PB", form->PB, "", on},
      {"Label5", form->Label5, "Auto Complete Example", on},
      {"LblStatus", form->LblStatus, "Status", on},
  };
  // Back and Forward are the only controls that start disabled, which agrees with bCanGoBack and
  // bCanGoForward being false below.
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(caption_of(c.control), c.caption);
    EXPECT_EQ(c.control.get_sensitive(), c.enabled);
    EXPECT_TRUE(c.control.get_visible());
  }
  EXPECT_EQ(form->cboAddress.list().size(), 0u);
  EXPECT_EQ(form->PB.Value(), 0.0f);
  EXPECT_FALSE(form->bUpdatingList);
  EXPECT_FALSE(form->bCanGoBack);
  EXPECT_FALSE(form->bCanGoForward);
}

TEST_F(FormTest, TabVisitsTheControlsInTheTablesOrder) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  // The page is last in the expected order, so starting there makes the first Tab wrap round to
  // cmdFindTxt.
  Brow->SetFocus();
  const std::vector<Gtk::Widget*> expected = {
      &form->cmdFindTxt, &form->cmdFindFiles, &form->cmdNav[2],  &form->cmdNav[3],
      &form->cboAddress.entry(), &form->cmdRUR, &form->cmdOpen, &form->cmdSave,
      &form->cmdEdit[3], &form->cmdEdit[2], &form->cmdEdit[1], &form->cmdEdit[0],
      &form->Text1, &form->cmdText[4], &form->cmdText[3], &form->cmdText[2],
      &form->cmdText[1], &form->cmdText[0], &Brow->widget()};
  for (std::size_t step = 0; step < expected.size(); ++step) {
    // Emitting the window's own move-focus signal takes the path of a Tab key without needing a
    // real key event. The assertion stops at the first wrong step, as later ones would only repeat
    // the error.
    g_signal_emit_by_name(form->gobj(), "move-focus", GTK_DIR_TAB_FORWARD);
    ASSERT_EQ(form->get_focus(), expected[step]) << "Tab number " << step + 1;
  }
  // Backwards retraces the same steps.
  for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
    // The focus already rests on the page, the last entry, so the walk back begins one entry
    // before it: 19 controls make 18 steps.
    g_signal_emit_by_name(form->gobj(), "move-focus", GTK_DIR_TAB_BACKWARD);
    ASSERT_EQ(form->get_focus(), *it);
  }
}

TEST_F(FormTest, FirstLoadWritesAndShowsTheStartPageAndLeavesTheListBusy) {
  form->Form_Load();
  EXPECT_TRUE(form->bUpdatingList);
  EXPECT_EQ(read_file(form->StartPagePath()), app::StartPageText());
  ASSERT_EQ(Brow->calls.size(), 1u);
  // The list of calls has exactly one entry, so loading navigates once and asks nothing else of
  // the browser.
  EXPECT_EQ(Brow->calls[0], (FakeBrowser::Call{"Navigate", folder / "Blank.htm"}));
}

TEST_F(FormTest, UnwritableStartPageIsReportedAndNothingIsShown) {
  auto browser = std::make_unique<FakeBrowser>();
  // The form takes ownership of the browser, so a plain pointer is kept beforehand to read its
  // calls; it is valid as long as the form lives.
  FakeBrowser* brow = browser.get();
  app::Form1 lost(std::move(browser), settings, folder / "missing-folder");
  MessageBoxAnswerer answer;
  try {
    lost.Form_Load();
    ADD_FAILURE() << "Load went on without its start page";
  } catch (const std::exception& failure) {
    // The failure has to name the file that could not be written. That no call was recorded
    // afterwards shows that writing comes before navigating.
    EXPECT_NE(std::string(failure.what()).find("missing-folder/Blank.htm"), std::string::npos)
        << failure.what();
  }
  EXPECT_TRUE(brow->calls.empty());
}

TEST_F(FormTest, ClosingIsNeverRefusedAndRemovesTheStartPage) {
  form->Form_Load();
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  int16_t Cancel = 0;
  // The handler is called directly and can refuse through Cancel, where zero means the close may
  // go on. The start page is gone as soon as it returns.
  form->Form_QueryUnload(Cancel, app::vbFormControlMenu);
  EXPECT_EQ(Cancel, 0);
  EXPECT_NE(access(form->StartPagePath().c_str(), F_OK), 0);
}

TEST_F(FormTest, CloseBoxUnloadsOnceAndHidesTheWindow) {
  form->Form_Load();
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->close();
  ASSERT_TRUE(testing_support::run_until([&] { return !form->get_visible(); }));
  EXPECT_NE(access(form->StartPagePath().c_str(), F_OK), 0);
  // A second close, as from a signal arriving late, finds nothing more to do.
  testing_support::write_file(form->StartPagePath(), "left");
  // The file planted at the start page's path is the probe: an unload that ran its steps again
  // would delete it.
  form->Unload(app::vbAppWindows);
  EXPECT_EQ(read_file(form->StartPagePath()), "left");
}

TEST_F(FormTest, StartPageGoneBeforeCloseIsNoFailure) {
  form->Form_Load();
  // With the file already deleted, unloading has nothing to remove and must pass over that without
  // a message box.
  ASSERT_EQ(unlink(form->StartPagePath().c_str()), 0);
  MessageBoxAnswerer answer;
  form->Unload(app::vbFormControlMenu);
  testing_support::pump();
  EXPECT_TRUE(answer.seen().empty());
}

TEST_F(FormTest, FileExistsAnswersForMissingAndPresentFiles) {
  testing_support::write_file(folder / "page.htm", "<p>");
  EXPECT_TRUE(form->FileExists(folder / "page.htm"));
  EXPECT_FALSE(form->FileExists(folder / "nothing.htm"));
  // A missing folder on the way counts as a missing file and gives false, rather than ending the
  // program as other failures do.
  EXPECT_FALSE(form->FileExists(folder / "no-folder/nothing.htm"));
}

using FormDeathTest = FormTest;

TEST_F(FormDeathTest, UnexpectedFileFailureIsShownAndEndsTheProgram) {
  form->Form_Load();
  ASSERT_EQ(unlink(form->StartPagePath().c_str()), 0);
  // A link to itself cannot be looked through: not a missing file but a bad name.
  ASSERT_EQ(symlink("Blank.htm", form->StartPagePath().c_str()), 0);
  // EXPECT_EXIT runs the block in a child process, so the test itself survives the exit. The
  // pattern is matched against the child's standard error, which is why the answerer echoes the
  // box there. The bar is escaped because it would otherwise mean "or".
  EXPECT_EXIT(
      {
        MessageBoxAnswerer answer(MessageBoxAnswerer::Echo::ToStderr);
        form->FileExists(form->StartPagePath());
      },
      testing::ExitedWithCode(1), "Error\\|Error Number: 52\n\r Bad file name or number");
}

TEST_F(FormDeathTest, UnexpectedFileFailureSavesTheHistoryBeforeEnding) {
  // The death test's child runs this test again from its start; it saves into the settings
  // folder made here, which it finds in its environment.
  constexpr char kShared[] = "QUILLMERE_TEST_SETTINGS_FOLDER";
  // Holds a folder only in the process that made it. The child finds the variable set, leaves this
  // empty, and so does not delete the folder its parent still has to read.
  std::optional<testing_support::TempDir> made;
  if (!std::getenv(kShared)) setenv(kShared, made.emplace().path().c_str(), 1);
  const std::string config_folder = std::getenv(kShared);
  platform::KeyFileSettingsStore store(config_folder);
  auto browser = std::make_unique<FakeBrowser>();
  FakeBrowser* brow = browser.get();
  app::Form1 window(std::move(browser), store, folder.path());
  window.Form_Load();
  brow->location_url = "http://site.example/";
  brow->NavigateComplete2.emit();
  ASSERT_EQ(unlink(window.StartPagePath().c_str()), 0);
  ASSERT_EQ(symlink("Blank.htm", window.StartPagePath().c_str()), 0);
  EXPECT_EXIT(
      {
        MessageBoxAnswerer answer;
        window.FileExists(window.StartPagePath());
      },
      testing::ExitedWithCode(1), "");
  // The folder goes when this test ends, so the variable must not lead a later run in the same
  // process to it.
  unsetenv(kShared);

  // A fresh store reads what the child left on disk, since nothing the child did can reach the
  // objects in this process. The leading space in " 1" and the two spaces in "MRU  0" belong to
  // the stored form and must match exactly.
  platform::KeyFileSettingsStore saved(config_folder);
  EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRUcount", ""), " 1");
  EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRU  0", ""), "site.example/");
}

}  // namespace
