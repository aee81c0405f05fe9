/*
 * Sends key texts to a real entry in a focused window and checks the outcome from both ends: the
 * text and selection they produce, and the press and release events the widget receives. Plain
 * characters stand for themselves, a name in braces is one key, and + holds Shift for the key
 * after it. SendKeys must have delivered its events by the time it returns, as the results are
 * read at once.
 */
#include "platform/send_keys.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include "gui_support.h"

namespace {

struct EntryWindow : Gtk::Window {
  EntryWindow() {
    add(entry);
    show_all();
  }
  Gtk::Entry entry;
};

TEST(SendKeys, ReachTheFocusedWidgetAsTypedKeys) {
  // In "ab{LEFT}c" the caret steps back between a and b, so c lands there, giving "acb" with the
  // caret at 2. Characters the notation uses itself are put in braces, so "{+}" types a plus sign.
  const struct {
    std::string keys, text;
    int selection_start, selection_end;
  } cases[] = {
      {"site.example", "site.example", 12, 12},
      {"ab{LEFT}c", "acb", 2, 2},
      {"{+}1{^}{%}{{}{}}", "+1^%{}", 6, 6},
      {"abc{HOME}+{END}", "abc", 0, 3},
      {"abc{BACKSPACE}{HOME}{DELETE}", "b", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    EntryWindow window;
    ASSERT_TRUE(testing_support::show_and_focus(window));
    window.entry.grab_focus();
    platform::SendKeys(c.keys);
    EXPECT_EQ(window.entry.get_text(), c.text);
    int start = -1, end = -1;
    // The call returns false when nothing is selected; the caret position then serves as both
    // ends.
    if (!window.entry.get_selection_bounds(start, end)) start = end = window.entry.get_position();
    EXPECT_EQ(start, c.selection_start);
    EXPECT_EQ(end, c.selection_end);
  }
}

TEST(SendKeys, ArriveAsPressAndReleaseWithTheirModifiers) {
  EntryWindow window;
  ASSERT_TRUE(testing_support::show_and_focus(window));
  window.entry.grab_focus();
  std::vector<std::string> seen;
  // kind is copied because the returned handler outlives this call; seen outlives the sending and
  // is shared by both handlers.
  auto record = [&](const char* kind) {
    return [&seen, kind](GdkEventKey* key) {
      seen.push_back(std::string(kind) + gdk_keyval_name(key->keyval) +
                     ((key->state & GDK_SHIFT_MASK) ? "+shift" : ""));
      return false;
    };
  };
  window.entry.signal_key_press_event().connect(record("down "), false);
  window.entry.signal_key_release_event().connect(record("up "), false);
  platform::SendKeys("{HOME}+{END}");
  // A modifier's own events show the state before them: Shift goes down without "+shift" and comes
  // up with it.
  EXPECT_EQ(seen, (std::vector<std::string>{"down Home", "up Home", "down Shift_L",
                                            "down End+shift", "up End+shift",
                                            "up Shift_L+shift"}));
}

TEST(SendKeys, RefuseTextsNotOfTheNotation) {
  // An unknown name, a brace left open, and a modifier with no key after it, both alone and behind
  // ordinary text.
  for (const char* keys : {"{NOPE}", "{HOME", "+", "ab^"})
    EXPECT_THROW(platform::SendKeys(keys), std::invalid_argument) << keys;
}

}  // namespace
