/*
 * Types into the text box and checks that each key release makes the browser navigate to "about: "
 * followed by the box's text at that moment. Changing the text without a key asks for nothing
 * until the next release.
 */
#include <gtest/gtest.h>

#include "form_fixture.h"
#include "platform/send_keys.h"

namespace {

using testing_support::FakeBrowser;
using testing_support::FormTest;

TEST_F(FormTest, EveryKeyReleaseInTheTextBoxShowsItsTextAsItStands) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  // The text is passed on unescaped and untrimmed. Typing " <" releases two keys and so gives two
  // addresses, the first ending in two spaces: one from the prefix and one typed.
  const struct {
    std::string text, keys;
    std::vector<std::string> addresses;
  } cases[] = {
      {"", "a", {"about: a"}},
      // Shift's own release counts, as does the key it held.
      {"a", "+{END}", {"about: a", "about: a"}},
      {"abc", "{ENTER}", {"about: abc"}},
      {"a", "{BACKSPACE}", {"about: "}},
      {"", " <", {"about:  ", "about:  <"}},
      {"<b>x</b>", "{LEFT}", {"about: <b>x</b>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    form->Text1.grab_focus();
    form->Text1.set_text(c.text);
    // Puts the caret at the end, so that typing appends and Backspace removes the last character.
    form->Text1.set_position(-1);
    Brow->calls.clear();
    platform::SendKeys(c.keys);
    std::vector<FakeBrowser::Call> expected;
    for (const std::string& address : c.addresses) expected.push_back({"Navigate", address});
    EXPECT_EQ(Brow->calls, expected);
  }
}

TEST_F(FormTest, TextPutInWithoutAKeyIsShownAtTheNextRelease) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->Text1.grab_focus();
  form->Text1.set_text("pasted");
  testing_support::pump();
  EXPECT_TRUE(Brow->calls.empty());
  platform::SendKeys("{HOME}");
  EXPECT_EQ(Brow->calls, (std::vector<FakeBrowser::Call>{{"Navigate", "about: pasted"}}));
}

}  // namespace
