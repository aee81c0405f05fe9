// The window with the keyboard alone, through real key presses on the X server and the real
// engine's page: the tab order one control at a time, and the keys that lead into the
// address box.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_script.h"
#include "x_input.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;
using testing_support::XKeys;

class KeyboardTest : public EngineFormTest {
 protected:
  void SetUp() override {
    // A history of several entries: the drop-down list is not empty.
    store("MRUcount", " 3");
    store("MRU  0", "site.example/c");
    store("MRU  1", "site.example/b");
    store("MRU  2", "site.example/a");
    ASSERT_TRUE(load_and_show());
    // Each test starts from a start page that has finished loading.
    ASSERT_TRUE(run_until([&] { return !webkit_web_view_is_loading(Brow->view()); }));
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    ASSERT_FALSE(form->cboAddress.list().empty());
  }

  void store(const std::string& key, const std::string& value) {
    settings.values[{"Quillmere", "Settings", key}] = value;
  }

  // After a key the page was given, anything the engine does with it has reached the window
  // once a script sent to the page after the key has come back.
  void settle() { ASSERT_TRUE(testing_support::run_script(Brow->view(), "1").has_value()); }

  // Presses the key and waits until the focus is on `expected`, and stays there.
  ::testing::AssertionResult press_to(const std::string& key, Gtk::Widget& expected) {
    XKeys({key});
    if (!run_until([&] { return form->get_focus() == &expected; }))
      return ::testing::AssertionFailure() << key << " left the focus on " << focus_name();
    settle();
    testing_support::pump();
    if (form->get_focus() != &expected)
      return ::testing::AssertionFailure() << key << " went on to " << focus_name();
    return ::testing::AssertionSuccess();
  }

  std::string focus_name() const {
    Gtk::Widget* focus = form->get_focus();
    if (!focus) return "nothing";
    if (focus == &Brow->widget()) return "the page";
    if (auto* button = dynamic_cast<Gtk::Button*>(focus)) return button->get_label();
    if (focus == &form->Text1) return "Text1";
    if (focus == &form->cboAddress.entry()) return "the address box";
    return G_OBJECT_TYPE_NAME(focus->gobj());
  }

  std::string focused_element() {
    return testing_support::run_script(Brow->view(), "document.activeElement.id").value_or("?");
  }

  // The whole order as the user meets it from the page with Tab, the page last.
  std::vector<Gtk::Widget*> tab_order_from_the_page() {
    return {&form->cmdFindTxt, &form->cmdFindFiles, &form->cmdNav[2], &form->cmdNav[3],
            &form->cboAddress.entry(), &form->cmdRUR, &form->cmdOpen, &form->cmdSave,
            &form->cmdEdit[3], &form->cmdEdit[2], &form->cmdEdit[1], &form->cmdEdit[0],
            &form->Text1, &form->cmdText[4], &form->cmdText[3], &form->cmdText[2],
            &form->cmdText[1], &form->cmdText[0], &Brow->widget()};
  }

  HttpServer server;
};

TEST_F(KeyboardTest, TabAndShiftTabGoThroughTheWholeOrderOneControlAtATime) {
  const std::vector<Gtk::Widget*> order = tab_order_from_the_page();
  Brow->SetFocus();
  for (Gtk::Widget* next : order) ASSERT_TRUE(press_to("Tab", *next));
  // The release of Tab in Text1 showed its text as a page, a place in the history, so Back
  // has become a stop too.
  ASSERT_TRUE(run_until([&] { return form->cmdNav[0].get_sensitive(); }));
  std::vector<Gtk::Widget*> backwards(order.rbegin() + 1, order.rend());
  backwards.insert(std::find(backwards.begin(), backwards.end(), &form->cmdFindFiles),
                   &form->cmdNav[0]);
  // Backwards from the page: Tiny first, and so on round to the page again.
  for (Gtk::Widget* next : backwards) ASSERT_TRUE(press_to("shift+Tab", *next));
  ASSERT_TRUE(press_to("shift+Tab", Brow->widget()));
}

TEST_F(KeyboardTest, TheFirstTabAfterStartUpLeadsFromThePageToTheFirstButton) {
  ASSERT_EQ(form->get_focus(), &Brow->widget()) << "the page has the focus at start-up";
  EXPECT_TRUE(press_to("Tab", form->cmdFindTxt));
}

// Inside the page Tab is the page's own, from element to element; past them the focus goes
// on through the window's order.
TEST_F(KeyboardTest, TabGoesThroughThePagesElementsAndThenOn) {
  server.add("/form.htm", {"<title>Form</title><a id=first href=#>a link</a> <input id=second>"});
  Brow->Navigate(server.url("/form.htm"));
  ASSERT_TRUE(run_until([&] { return form->get_title() == "Form"; }));
  const struct {
    const char* key;
    Gtk::Widget* from;
    std::vector<std::string> elements;  // met in the page, in order
    Gtk::Widget* after;
  } walks[] = {
      {"Tab", &form->cmdText[0], {"first", "second"}, &form->cmdFindTxt},
      {"shift+Tab", &form->cmdFindTxt, {"second", "first"}, &form->cmdText[0]},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.key);
    walk.from->grab_focus();
    ASSERT_TRUE(press_to(walk.key, Brow->widget()));
    for (const std::string& element : walk.elements) {
      XKeys({walk.key});
      EXPECT_TRUE(run_until([&] { return focused_element() == element; })) << focused_element();
      EXPECT_EQ(form->get_focus(), &Brow->widget()) << focus_name();
    }
    EXPECT_TRUE(press_to(walk.key, *walk.after));
  }
}

// Ctrl+L, Alt+D and F6 are no keys of the page or of a control: they lead into the address
// box and leave its whole text selected, after the box's own focus handling, which leaves an
// address equal to an entry unselected.
TEST_F(KeyboardTest, AddressKeysSelectTheBoxsWholeTextFromAnywhere) {
  Gtk::Entry& field = form->cboAddress.entry();
  const std::string shown = field.get_text();
  ASSERT_EQ(shown, form->StartPagePath()) << "an address equal to an entry";
  const struct {
    const char* from;
    Gtk::Widget* focus;
  } places[] = {
      {"the page", &Brow->widget()},
      {"the text box", &form->Text1},
      {"a button", &form->cmdRUR},
      {"the box itself", &field},
  };
  for (const char* key : {"ctrl+l", "alt+d", "F6"}) {
    for (const auto& place : places) {
      SCOPED_TRACE(std::string(key) + " from " + place.from);
      place.focus->grab_focus();
      field.select_region(0, 0);
      XKeys({key});
      ASSERT_TRUE(run_until([&] { return field.has_focus(); })) << focus_name();
      // Its releases are over too when the page has answered a script sent after them.
      settle();
      testing_support::pump();
      int start = 0, end = 0;
      EXPECT_TRUE(field.get_selection_bounds(start, end));
      EXPECT_EQ(start, 0);
      EXPECT_EQ(end, static_cast<int>(shown.size()));
      EXPECT_EQ(field.get_text(), shown);
      EXPECT_EQ(form->Text1.get_text(), "") << "the key went nowhere else";
    }
  }
}

TEST_F(KeyboardTest, AnAddressTypedAfterAnAddressKeyReplacesTheOldOne) {
  // Typed over the address of a page of the same site: off the start page, the engine now and
  // then answers the two requests of one Enter by showing the start page again.
  server.add("/before.htm", {"<title>Before</title>before"});
  Brow->Navigate(server.url("/before.htm"));
  ASSERT_TRUE(run_until([&] {
    return form->get_title() == "Before" && !webkit_web_view_is_loading(Brow->view());
  }));
  for (const char* key : {"ctrl+l", "alt+d", "F6"}) {
    SCOPED_TRACE(key);
    const std::string path = std::string("/typed-") + key + ".htm";
    server.add(path, {"<title>Typed</title>typed"});
    Brow->SetFocus();
    XKeys({key});
    ASSERT_TRUE(run_until([&] { return form->cboAddress.entry().has_focus(); }));
    testing_support::XType(server.url(path));
    XKeys({"Return"});
    ASSERT_TRUE(run_until([&] { return Brow->LocationURL() == server.url(path); }))
        << Brow->LocationURL();
    ASSERT_TRUE(run_until([&] { return form->get_title() == "Typed"; })) << form->get_title();
  }
}

// The page being opened completes after Ctrl+L and puts its own address into the box: what
// is typed next still replaces the whole of it.
TEST_F(KeyboardTest, AnAddressTypedAfterAPageCompletedUnderItReplacesThatPagesAddress) {
  server.add("/slow.htm",
             {"<title>Slow</title>slow", "text/html", 200, {}, std::chrono::seconds(2)});
  server.add("/typed.htm", {"<title>Typed</title>typed"});
  Brow->Navigate(server.url("/slow.htm"));
  XKeys({"ctrl+l"});
  ASSERT_TRUE(run_until([&] { return form->cboAddress.entry().has_focus(); }));
  ASSERT_TRUE(run_until([&] { return form->get_title() == "Slow"; }));
  ASSERT_EQ(form->cboAddress.entry().get_text(), server.url("/slow.htm").substr(7));
  testing_support::XType(server.url("/typed.htm"));
  XKeys({"Return"});
  EXPECT_TRUE(run_until([&] { return form->get_title() == "Typed"; })) << Brow->LocationURL();
}

}  // namespace
