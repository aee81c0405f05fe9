/*
 * Tests the buttons that act on the shown page: editing, text size, finding files and finding
 * text. All but the last send an ExecWB request, which the fake browser records and which leaves
 * the focus on the button. Finding text works through the keyboard instead: the page gets the
 * focus first and then a Ctrl+F, so nothing shows up among the recorded calls and a key listener
 * on the page is needed.
 */
#include "commands/page_commands.h"

#include <gtest/gtest.h>

#include "form_fixture.h"

namespace {

using testing_support::FakeBrowser;
using testing_support::FormTest;

// Without input the request carries no argument, which is different from the argument 0: exec(19)
// and exec(19, 0) do not compare equal.
FakeBrowser::Call exec(int32_t command, std::optional<int32_t> input = {}) {
  return {"ExecWB", "", command, browser::OLECMDEXECOPT_DONTPROMPTUSER, input};
}

TEST_F(FormTest, EachPageButtonSendsItsRequestAndKeepsTheFocus) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  // The edit buttons' commands are not consecutive, with 17 following 13, so they cannot be worked
  // out from the index. The text size buttons share command 19 and pass their index as the
  // argument.
  const struct {
    Gtk::Button& button;
    FakeBrowser::Call request;
  } cases[] = {
      {form->cmdEdit[0], exec(11)},    {form->cmdEdit[1], exec(12)},
      {form->cmdEdit[2], exec(13)},    {form->cmdEdit[3], exec(17)},
      {form->cmdText[0], exec(19, 0)}, {form->cmdText[1], exec(19, 1)},
      {form->cmdText[2], exec(19, 2)}, {form->cmdText[3], exec(19, 3)},
      {form->cmdText[4], exec(19, 4)}, {form->cmdFindFiles, exec(32)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button.get_label());
    c.button.grab_focus();
    Brow->calls.clear();
    c.button.clicked();
    EXPECT_EQ(Brow->calls, std::vector<FakeBrowser::Call>{c.request});
    EXPECT_EQ(form->get_focus(), &c.button);
  }
}

// A repeated size is sent again; the handler does not skip it as already set.
TEST_F(FormTest, SameTextSizeTwiceAsksTwice) {
  form->cmdText[2].clicked();
  form->cmdText[2].clicked();
  EXPECT_EQ(Brow->calls, (std::vector<FakeBrowser::Call>{exec(19, 2), exec(19, 2)}));
}

TEST_F(FormTest, EditIndexOutsideTheArraySendsNothing) {
  for (int16_t Index : {-1, 4, 32767}) commands::on_cmdEdit_Click(*Brow, Index);
  EXPECT_TRUE(Brow->calls.empty());
}

class FindOnPageTest : public FormTest {
 protected:
  FindOnPageTest() {
    // Each key the page hears, and whether the page had the focus when it heard it.
    page().signal_key_press_event().connect(
        [this](GdkEventKey* key) {
          heard.push_back(std::string(page().has_focus() ? "focused " : "unfocused ") +
                          ((key->state & GDK_CONTROL_MASK) ? "ctrl+" : "") +
                          gdk_keyval_name(key->keyval));
          // Lets the key go on to the page's own handling. The false below connects this listener
          // ahead of the default handler, so it hears the key first.
          return false;
        },
        false);
  }
  Gtk::Widget& page() { return Brow->widget(); }
  std::vector<std::string> heard;
};

// The press of Control is heard without "ctrl+" because its state tells what was held before it;
// the f that follows carries the modifier.
TEST_F(FindOnPageTest, GivesThePageTheFocusThenCtrlFReachesIt) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->cmdFindTxt.grab_focus();
  form->cmdFindTxt.clicked();
  // Heard before the click returned.
  EXPECT_EQ(heard, (std::vector<std::string>{"focused Control_L", "focused ctrl+f"}));
  EXPECT_TRUE(page().has_focus());
  EXPECT_TRUE(Brow->calls.empty());
}

TEST_F(FindOnPageTest, NoKeysWhenThePageCannotTakeTheFocus) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->cmdFindTxt.grab_focus();
  Brow->failing = {"SetFocus"};
  // Unlike a failing search for files, this failure leaves the handler. Calling it directly lets
  // the test catch it, and the empty list shows that no key was sent after the focus was refused.
  EXPECT_THROW(commands::on_cmdFindTxt_Click(*Brow), browser::BrowserError);
  EXPECT_TRUE(heard.empty());
}

TEST_F(FormTest, FailingFindFilesLeavesTheWindowAsItWas) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->cmdFindFiles.grab_focus();
  Brow->failing = {"ExecWB"};
  testing_support::MessageBoxAnswerer answer;
  EXPECT_NO_THROW(commands::on_cmdFindFiles_Click(*Brow));
  testing_support::pump();
  EXPECT_EQ(form->get_focus(), &form->cmdFindFiles);
  EXPECT_TRUE(answer.seen().empty());
}

}  // namespace
