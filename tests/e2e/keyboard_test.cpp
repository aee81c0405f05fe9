// The window with the keyboard alone, through real key presses on the X server and the real
// engine's page: the tab order one control at a time.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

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
  // Backwards from the page: Tiny first, and so on round to the page again.
  for (auto next = order.rbegin() + 1; next != order.rend(); ++next)
    ASSERT_TRUE(press_to("shift+Tab", **next));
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

}  // namespace
