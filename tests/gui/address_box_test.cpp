#include <gtest/gtest.h>
#include <gtkmm/treeview.h>

#include <string>
#include <vector>

#include "drop_down.h"
#include "form_fixture.h"
#include "platform/send_keys.h"

namespace {

using testing_support::DropDownList;
using testing_support::FakeBrowser;
using testing_support::FormTest;
using testing_support::PickWithMouse;

struct Selection {
  int start, end;
  bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& s) {
  return out << s.start << ".." << s.end;
}

Selection selection_of(Gtk::Entry& field) {
  int start = 0, end = 0;
  if (!field.get_selection_bounds(start, end)) start = end = field.get_position();
  return {start, end};
}

class AddressBoxTest : public FormTest {
 protected:
  void fill(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) form->cboAddress.list().append(entry);
  }
  // Shows the window and puts the focus into the box; what that asked of Brow is forgotten.
  void focus_box() {
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    field().grab_focus();
    Brow->calls.clear();
  }
  Gtk::Entry& field() { return form->cboAddress.entry(); }
  std::vector<std::string> navigations() const {
    std::vector<std::string> urls;
    for (const FakeBrowser::Call& call : Brow->calls) {
      EXPECT_EQ(call.member, "Navigate2");
      urls.push_back(call.URL);
    }
    return urls;
  }
  // Every event the box raises, in order.
  void record_events() {
    auto& box = form->cboAddress;
    box.Click.connect([this] { events_.push_back("Click"); });
    box.KeyDown.connect(
        [this](int16_t code, int16_t) { events_.push_back("KeyDown " + std::to_string(code)); });
    box.KeyPress.connect(
        [this](int16_t ascii) { events_.push_back("KeyPress " + std::to_string(ascii)); });
    box.KeyUp.connect(
        [this](int16_t code, int16_t) { events_.push_back("KeyUp " + std::to_string(code)); });
    box.GotFocus.connect([this] { events_.push_back("GotFocus"); });
  }
  std::vector<std::string> events_;
};

TEST_F(AddressBoxTest, EnterAsksForTheTextTwice) {
  const struct {
    const char* name;
    std::string text, keys;
    bool updating;
    std::vector<std::string> navigations;
  } cases[] = {
      {"Enter", "site.example", "{ENTER}", false, {"site.example", "site.example"}},
      {"Shift+Enter", "site.example", "+{ENTER}", false, {"site.example", "site.example"}},
      {"list being updated", "site.example", "{ENTER}", true, {}},
      {"empty box", "", "{ENTER}", false, {"", ""}},
      {"text as typed",
       "  site .example ",
       "{ENTER}",
       false,
       {"  site .example ", "  site .example "}},
      {"other keys", "site.example", "a{BACKSPACE}{HOME}", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    field().set_text(c.text);
    focus_box();
    form->bUpdatingList = c.updating;
    platform::SendKeys(c.keys);
    EXPECT_EQ(navigations(), c.navigations);
    Brow->calls.clear();
    form->bUpdatingList = false;
    form->cmdRUR.grab_focus();
  }
}

TEST_F(AddressBoxTest, EnterRaisesKeyDownKeyPressAndKeyUpInThatOrder) {
  focus_box();
  record_events();
  platform::SendKeys("a{ENTER}");
  EXPECT_EQ(events_, (std::vector<std::string>{"KeyDown 65", "KeyPress 97", "KeyUp 65",
                                               "KeyDown 13", "KeyPress 13", "KeyUp 13"}));
  // The box went on with the keys as usual.
  EXPECT_EQ(field().get_text(), "a");
}

TEST_F(AddressBoxTest, PickingAnEntryAsksForItOnce) {
  fill({"a.example/", "b.example/", "c.example/"});
  focus_box();
  record_events();
  PickWithMouse(form->cboAddress, 1);
  EXPECT_EQ(navigations(), std::vector<std::string>{"b.example/"});
  EXPECT_EQ(field().get_text(), "b.example/");
  EXPECT_EQ(events_, std::vector<std::string>{"Click"});
}

// GTK raises no change for the entry that is already active; a pick of it is a pick all the
// same, so that a failed address can be tried again.
TEST_F(AddressBoxTest, PickingTheEntryShownAsksForItOnce) {
  fill({"a.example/", "b.example/"});
  form->cboAddress.list().select(1);
  focus_box();
  record_events();
  PickWithMouse(form->cboAddress, 1);
  EXPECT_EQ(navigations(), std::vector<std::string>{"b.example/"});
  EXPECT_EQ(events_, std::vector<std::string>{"Click"});
}

TEST_F(AddressBoxTest, PickingWhileTheListIsBeingUpdatedAsksForNothing) {
  fill({"a.example/", "b.example/"});
  focus_box();
  form->bUpdatingList = true;
  PickWithMouse(form->cboAddress, 0);
  EXPECT_EQ(field().get_text(), "a.example/");
  EXPECT_TRUE(Brow->calls.empty());
}

TEST_F(AddressBoxTest, SelectingByProgramRaisesOneClickWhateverWasShown) {
  fill({"a.example/", "b.example/"});
  record_events();
  int expected_clicks = 0;
  for (const char* before : {"", "b.example/", "typed over"}) {
    SCOPED_TRACE(before);
    if (*before) field().set_text(before);
    form->cboAddress.list().select(1);
    EXPECT_EQ(events_, std::vector<std::string>(++expected_clicks, "Click"));
    EXPECT_EQ(field().get_text(), "b.example/");
    EXPECT_EQ(form->cboAddress.get_active_row_number(), 1);
  }
  // Nothing was being updated, so each Click asked for the entry.
  EXPECT_EQ(navigations(), std::vector<std::string>(3, "b.example/"));
}

// An empty entry (the visit of "http://" records one) is shown as the empty text it is.
TEST_F(AddressBoxTest, SelectingTheEmptyEntryEmptiesTheField) {
  fill({"a.example/", ""});
  field().set_text("typed over");
  form->cboAddress.list().select(1);
  EXPECT_EQ(field().get_text(), "");
  EXPECT_EQ(form->cboAddress.get_active_row_number(), 1);
}

TEST_F(AddressBoxTest, UpAndDownStepThroughTheListThenComplete) {
  fill({"shop.example/cart", "shop.example/", "other.example/"});
  focus_box();
  const struct {
    const char* keys;
    std::string navigation, text;
    Selection selection;
  } steps[] = {
      {"{DOWN}", "shop.example/cart", "shop.example/cart", {17, 17}},
      // An earlier entry begins with this one: the completion shows it, the rest selected.
      {"{DOWN}", "shop.example/", "shop.example/cart", {13, 17}},
      {"{DOWN}", "other.example/", "other.example/", {14, 14}},
      {"{DOWN}", "", "other.example/", {14, 14}},
      {"{UP}", "shop.example/", "shop.example/cart", {13, 17}},
      {"{UP}", "shop.example/cart", "shop.example/cart", {17, 17}},
      {"{UP}", "", "shop.example/cart", {17, 17}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.keys) + " to " + step.navigation);
    platform::SendKeys(step.keys);
    EXPECT_EQ(navigations(), step.navigation.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{step.navigation});
    EXPECT_EQ(field().get_text(), step.text);
    EXPECT_EQ(selection_of(field()), step.selection);
    Brow->calls.clear();
  }
}

TEST_F(AddressBoxTest, GettingTheFocusSelectsAsTheCompletionLeavesIt) {
  const struct {
    const char* name;
    std::vector<std::string> entries;
    std::string text;
    bool updating;
    std::string shown;
    Selection selection;
  } cases[] = {
      {"no entry completes", {"other.example/"}, "site.example", false, "site.example", {0, 12}},
      {"equal to an entry", {"site.example/"}, "site.example/", false, "site.example/", {13, 13}},
      {"an entry completes", {"site.example/news"}, "site", false, "site.example/news", {17, 17}},
      {"list being updated", {"site.example/news"}, "site", true, "site", {0, 4}},
      {"empty box and list", {}, "", false, "", {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto browser = std::make_unique<FakeBrowser>();
    Brow = browser.get();
    form = std::make_unique<app::Form1>(std::move(browser), settings, folder.path());
    fill(c.entries);
    field().set_text(c.text);
    form->bUpdatingList = c.updating;
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    // Tab from the control before the box, as the user would.
    form->cmdNav[3].grab_focus();
    g_signal_emit_by_name(form->gobj(), "move-focus", GTK_DIR_TAB_FORWARD);
    ASSERT_TRUE(field().has_focus());
    EXPECT_EQ(field().get_text(), c.shown);
    EXPECT_EQ(selection_of(field()), c.selection);
    EXPECT_TRUE(Brow->calls.empty());
  }
}

// An entry the program selects (a page that has completed) puts its text into the box. A
// text the user was about to type over whole stays so; any other selection is left to GTK.
TEST_F(AddressBoxTest, AnEntrySelectedByTheProgramKeepsAWholeSelectionWhole) {
  fill({"site.example/", "other.example/page"});
  const struct {
    const char* name;
    Selection before;
    bool whole_after;
  } cases[] = {
      {"the whole text selected", {0, 13}, true},
      {"the caret at the end", {13, 13}, false},
      {"part of the text selected", {4, 13}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    focus_box();
    form->bUpdatingList = true;
    form->cboAddress.list().select(0);
    field().select_region(c.before.start, c.before.end);
    form->cboAddress.list().select(1);
    form->bUpdatingList = false;
    EXPECT_EQ(field().get_text(), "other.example/page");
    EXPECT_EQ(selection_of(field()) == (Selection{0, 18}), c.whole_after) << selection_of(field());
    EXPECT_TRUE(Brow->calls.empty());
  }
}

TEST_F(AddressBoxTest, TypingCompletesAsTheWorkedExample) {
  fill({"site.example/news", "http://shop.example/"});
  focus_box();
  // The focus completed the empty box to entry 0; the user empties it again.
  EXPECT_EQ(field().get_text(), "site.example/news");
  field().set_text("");
  platform::SendKeys("s");
  EXPECT_EQ(field().get_text(), "site.example/news");
  EXPECT_EQ(selection_of(field()), (Selection{1, 17}));
  platform::SendKeys("h");
  EXPECT_EQ(field().get_text(), "http://shop.example/");
  EXPECT_EQ(selection_of(field()), (Selection{9, 20}));
  // Backspace takes the proposal away and it does not come back on its release.
  platform::SendKeys("{BACKSPACE}");
  EXPECT_EQ(field().get_text(), "http://sh");
  EXPECT_TRUE(Brow->calls.empty());
}

// Entries appended before the window is first drawn must not each become a menu item.
TEST_F(AddressBoxTest, DropDownIsAListBeforeTheWindowIsShown) {
  EXPECT_NE(DropDownList(form->cboAddress), nullptr) << "the drop-down starts as a menu";
}

// GTK sizes the drop-down before its rows are measured the first time it opens; a window
// taller than X allows (some 1500 rows) would end the program.
TEST_F(AddressBoxTest, DropDownOpenedFirstWithThousandsOfEntriesFitsTheScreen) {
  for (int i = 0; i < 3000; ++i)
    form->cboAddress.list().append("site" + std::to_string(i) + ".example/");
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  testing_support::pump();
  form->cboAddress.popup();
  GtkTreeView* list = DropDownList(form->cboAddress);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(testing_support::run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(list)); }));
  testing_support::pump();
  GtkWidget* popup = gtk_widget_get_toplevel(GTK_WIDGET(list));
  GdkWindow* window = gtk_widget_get_window(popup);
  ASSERT_NE(window, nullptr);
  GdkRectangle screen{};
  gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_window_get_display(window), window),
                           &screen);
  const int screen_height = screen.height;
  EXPECT_LE(gdk_window_get_height(window), screen_height);
  EXPECT_LE(gtk_widget_get_allocated_height(popup), screen_height);
  form->cboAddress.popdown();
}

TEST_F(AddressBoxTest, DropDownIsAListThatShowsEveryAppendedEntry) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  GtkTreeView* list = DropDownList(form->cboAddress);
  ASSERT_NE(list, nullptr) << "the drop-down is a menu, not a list";
  EXPECT_TRUE(gtk_tree_view_get_fixed_height_mode(list));
  form->cboAddress.popup();
  ASSERT_TRUE(testing_support::run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(list)); }));
  // Appended while the list is open: the view hears of each new row.
  for (int i = 0; i < 1000; ++i)
    form->cboAddress.list().append("site" + std::to_string(i) + ".example/");
  testing_support::pump();
  GtkTreePath* last = gtk_tree_path_new_from_indices(999, -1);
  GdkRectangle cell{};
  gtk_tree_view_get_background_area(list, last, gtk_tree_view_get_column(list, 0), &cell);
  gtk_tree_path_free(last);
  EXPECT_GT(cell.height, 0) << "the view has no row 999";
  GtkTreeIter iter;
  ASSERT_TRUE(gtk_tree_model_iter_nth_child(gtk_tree_view_get_model(list), &iter, nullptr, 999));
  gchar* text = nullptr;
  gtk_tree_model_get(gtk_tree_view_get_model(list), &iter, 0, &text, -1);
  EXPECT_STREQ(text, "site999.example/");
  g_free(text);
  form->cboAddress.popdown();
}

}  // namespace
