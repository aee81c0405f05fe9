#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "app/control_table.h"
#include "app/start_page.h"
#include "form_fixture.h"
#include "platform/key_file_settings_store.h"

namespace {

using app::ControlKind;
using testing_support::FakeBrowser;
using testing_support::FormTest;
using testing_support::MessageBoxAnswerer;
using testing_support::read_file;

std::string caption_of(Gtk::Widget& control, ControlKind kind) {
  switch (kind) {
    case ControlKind::Frame:
      return static_cast<Gtk::Frame&>(control).get_label();
    case ControlKind::CommandButton:
      return static_cast<Gtk::Button&>(control).get_label();
    case ControlKind::Label:
    case ControlKind::AutoSizeLabel:
      return static_cast<Gtk::Label&>(control).get_text();
    case ControlKind::TextBox:
      return static_cast<Gtk::Entry&>(control).get_text();
    case ControlKind::ComboBox:
      return static_cast<addressbox::AddressBox&>(control).entry().get_text();
    case ControlKind::Browser:
    case ControlKind::ProgressBar:
      return "";
  }
  return "";
}

TEST_F(FormTest, ControlsStartWithTheirCaptionsAndStates) {
  EXPECT_EQ(form->get_title(), "Quillmere");
  EXPECT_FALSE(form->get_resizable());
  for (const auto& spec : app::kControls) {
    SCOPED_TRACE(std::string(spec.name));
    Gtk::Widget& control = spec.control(*form);
    EXPECT_EQ(caption_of(control, spec.kind), spec.caption);
    EXPECT_EQ(control.get_sensitive(), spec.enabled);
    EXPECT_TRUE(control.get_visible());
  }
  EXPECT_EQ(form->PB.Value(), 0.0f);
  EXPECT_FALSE(form->bUpdatingList);
  EXPECT_FALSE(form->bCanGoBack);
  EXPECT_FALSE(form->bCanGoForward);
}

TEST_F(FormTest, TabVisitsTheControlsInTheTablesOrder) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  Brow->SetFocus();
  const std::vector<Gtk::Widget*> expected = {
      &form->cmdFindTxt, &form->cmdFindFiles, &form->cmdNav[2],  &form->cmdNav[3],
      &form->cboAddress.entry(), &form->cmdRUR, &form->cmdOpen, &form->cmdSave,
      &form->cmdEdit[3], &form->cmdEdit[2], &form->cmdEdit[1], &form->cmdEdit[0],
      &form->Text1, &form->cmdText[4], &form->cmdText[3], &form->cmdText[2],
      &form->cmdText[1], &form->cmdText[0], &Brow->widget()};
  for (std::size_t step = 0; step < expected.size(); ++step) {
    g_signal_emit_by_name(form->gobj(), "move-focus", GTK_DIR_TAB_FORWARD);
    ASSERT_EQ(form->get_focus(), expected[step]) << "Tab number " << step + 1;
  }
  // Backwards retraces the same steps.
  for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
    g_signal_emit_by_name(form->gobj(), "move-focus", GTK_DIR_TAB_BACKWARD);
    ASSERT_EQ(form->get_focus(), *it);
  }
}

TEST_F(FormTest, FirstLoadWritesAndShowsTheStartPageAndLeavesTheListBusy) {
  form->Form_Load();
  EXPECT_TRUE(form->bUpdatingList);
  EXPECT_EQ(read_file(form->StartPagePath()), app::StartPageText());
  ASSERT_EQ(Brow->calls.size(), 1u);
  EXPECT_EQ(Brow->calls[0], (FakeBrowser::Call{"Navigate", folder / "Blank.htm"}));
}

TEST_F(FormTest, UnwritableStartPageIsReportedAndNothingIsShown) {
  auto browser = std::make_unique<FakeBrowser>();
  FakeBrowser* brow = browser.get();
  app::Form1 lost(std::move(browser), settings, folder / "missing-folder");
  MessageBoxAnswerer answer;
  try {
    lost.Form_Load();
    ADD_FAILURE() << "Load went on without its start page";
  } catch (const std::exception& failure) {
    EXPECT_NE(std::string(failure.what()).find("missing-folder/Blank.htm"), std::string::npos)
        << failure.what();
  }
  EXPECT_TRUE(brow->calls.empty());
}

TEST_F(FormTest, ClosingIsNeverRefusedAndRemovesTheStartPage) {
  form->Form_Load();
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  int16_t Cancel = 0;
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
  form->Unload(app::vbAppWindows);
  EXPECT_EQ(read_file(form->StartPagePath()), "left");
}

TEST_F(FormTest, StartPageGoneBeforeCloseIsNoFailure) {
  form->Form_Load();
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
  EXPECT_FALSE(form->FileExists(folder / "no-folder/nothing.htm"));
}

using FormDeathTest = FormTest;

TEST_F(FormDeathTest, UnexpectedFileFailureIsShownAndEndsTheProgram) {
  form->Form_Load();
  ASSERT_EQ(unlink(form->StartPagePath().c_str()), 0);
  // A link to itself cannot be looked through: not a missing file but a bad name.
  ASSERT_EQ(symlink("Blank.htm", form->StartPagePath().c_str()), 0);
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
  unsetenv(kShared);

  platform::KeyFileSettingsStore saved(config_folder);
  EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRUcount", ""), " 1");
  EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRU  0", ""), "site.example/");
}

}  // namespace
