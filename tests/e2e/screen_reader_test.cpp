// What a screen reader finds in the real program over the accessibility bus (AT-SPI), and
// what it hears when the status line changes.
#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_support.h"
#include "program_run.h"
#include "x_input.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramRun;

struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

std::string name_of(AtspiAccessible* accessible) {
  gchar* name = atspi_accessible_get_name(accessible, nullptr);
  std::string text = name ? name : "";
  g_free(name);
  return text;
}

std::string text_of(AtspiAccessible* accessible) {
  std::unique_ptr<AtspiText, Unref> text(atspi_accessible_get_text_iface(accessible));
  if (!text) return "";
  gchar* chars = atspi_text_get_text(text.get(), 0, -1, nullptr);
  std::string all = chars ? chars : "";
  g_free(chars);
  return all;
}

// The first accessible below root, in the order of the tree, that has the role and, unless
// name is empty, the name. The page's content is the engine's and is not looked into.
Accessible find(AtspiAccessible* root, AtspiRole role, const std::string& name = "") {
  const gint count = atspi_accessible_get_child_count(root, nullptr);
  for (gint i = 0; i < count; ++i) {
    Accessible child(atspi_accessible_get_child_at_index(root, i, nullptr));
    if (!child) continue;
    const AtspiRole child_role = atspi_accessible_get_role(child.get(), nullptr);
    if (child_role == role && (name.empty() || name_of(child.get()) == name)) return child;
    if (child_role == ATSPI_ROLE_SCROLL_PANE || child_role == ATSPI_ROLE_DOCUMENT_WEB) continue;
    if (Accessible found = find(child.get(), role, name)) return found;
  }
  return nullptr;
}

class ScreenReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Once per process: a second call finds the connection made and says so.
    static const int connected = atspi_init();
    ASSERT_EQ(connected, 0);
    run.for_screen_readers();
    run.start();
    ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour));
    ASSERT_TRUE(testing_support::wait_until([&] {
      window = find_window();
      return window && find(window.get(), ATSPI_ROLE_STATUS_BAR, "Done");
    })) << (window ? "no status bar saying Done" : "no window on the accessibility bus");
  }

  // The program's window, as the screen reader finds it among the desktop's programs.
  Accessible find_window() {
    Accessible desktop(atspi_get_desktop(0));
    const gint count = atspi_accessible_get_child_count(desktop.get(), nullptr);
    for (gint i = 0; i < count; ++i) {
      Accessible program(atspi_accessible_get_child_at_index(desktop.get(), i, nullptr));
      if (!program ||
          static_cast<pid_t>(atspi_accessible_get_process_id(program.get(), nullptr)) != run.pid())
        continue;
      return find(program.get(), ATSPI_ROLE_FRAME, "Quillmere");
    }
    return nullptr;
  }

  ProgramRun run;
  Accessible window;
};

TEST_F(ScreenReaderTest, TheControlsAreFoundByTheirRolesAndNames) {
  Accessible gauge = find(window.get(), ATSPI_ROLE_PROGRESS_BAR);
  ASSERT_TRUE(gauge);
  EXPECT_EQ(name_of(gauge.get()), "Progress");
  std::unique_ptr<AtspiValue, Unref> value(atspi_accessible_get_value_iface(gauge.get()));
  ASSERT_TRUE(value);
  // The start page has loaded: the gauge stands at its end.
  EXPECT_EQ(atspi_value_get_current_value(value.get(), nullptr),
            atspi_value_get_maximum_value(value.get(), nullptr));
  EXPECT_LT(atspi_value_get_minimum_value(value.get(), nullptr),
            atspi_value_get_maximum_value(value.get(), nullptr));

  Accessible status = find(window.get(), ATSPI_ROLE_STATUS_BAR);
  ASSERT_TRUE(status);
  EXPECT_EQ(text_of(status.get()), "Done");

  // The address box and its text field are named by the label beside them, not by the
  // address they hold.
  Accessible box = find(window.get(), ATSPI_ROLE_COMBO_BOX);
  ASSERT_TRUE(box);
  EXPECT_EQ(name_of(box.get()), "Auto Complete Example");
  Accessible field = find(box.get(), ATSPI_ROLE_TEXT);
  ASSERT_TRUE(field);
  EXPECT_EQ(name_of(field.get()), "Auto Complete Example");
  EXPECT_EQ(text_of(field.get()), run.start_page());
  EXPECT_TRUE(find(window.get(), ATSPI_ROLE_TEXT, "Add Your text"));
}

// A screen reader hears what the status line says next: the text it takes is announced.
TEST_F(ScreenReaderTest, TheStatusLinesNewTextIsAnnounced) {
  struct Heard {
    std::vector<std::string> texts;  // inserted into the status bar
  } heard;
  std::unique_ptr<AtspiEventListener, Unref> listener(atspi_event_listener_new(
      [](AtspiEvent* event, gpointer data) {
        if (atspi_accessible_get_role(event->source, nullptr) == ATSPI_ROLE_STATUS_BAR &&
            G_VALUE_HOLDS_STRING(&event->any_data))
          static_cast<Heard*>(data)->texts.push_back(g_value_get_string(&event->any_data));
        g_boxed_free(ATSPI_TYPE_EVENT, event);
      },
      &heard, nullptr));
  ASSERT_TRUE(atspi_event_listener_register(listener.get(), "object:text-changed:insert", nullptr));

  const auto windows = testing_support::windows_of(run.pid());
  ASSERT_FALSE(windows.empty());
  testing_support::XFocus(windows.back());
  // The page has the focus: F5 loads it again.
  testing_support::XKeys({"F5"});
  const std::string opening = "Opening page file://" + run.start_page() + "\u2026";
  EXPECT_TRUE(testing_support::run_until(
      [&] {
        const auto& texts = heard.texts;
        const auto opened = std::find(texts.begin(), texts.end(), opening);
        return opened != texts.end() && std::find(opened, texts.end(), "Done") != texts.end();
      },
      20s))
      << ::testing::PrintToString(heard.texts);
  atspi_event_listener_deregister(listener.get(), "object:text-changed:insert", nullptr);
}

}  // namespace
