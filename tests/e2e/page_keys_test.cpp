// The keys and mouse buttons a browser answers, with the real engine: they act as the
// buttons do, only when they can, and otherwise leave the key to the page.
#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <functional>
#include <map>

#include "config.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"
#include "page_script.h"
#include "platform/send_keys.h"
#include "x_input.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;
using testing_support::XKeys;

// The page shows in its title the last key it was given.
std::string page_with_title(const std::string& title) {
  return "<title>" + title +
         "</title><script>addEventListener('keydown', e => {"
         "if (!['Alt', 'Control', 'Shift'].includes(e.key))"
         "  document.title = 'key ' + e.key + (e.altKey ? ' alt' : ''); });</script>";
}

class PageKeysTest : public EngineFormTest {
 protected:
  void SetUp() override {
    server.add("/a.htm", {page_with_title("A")});
    server.add("/b.htm", {page_with_title("B")});
    server.add("/slow.htm", {page_with_title("Slow"), "text/html", 200, {}, {}, true});
    ASSERT_TRUE(load_and_show());
    Brow->CommandStateChange.connect([this](int32_t command, bool enable) { state[command] = enable; });
  }
  // The window goes before what its handlers here write to.
  void TearDown() override { form.reset(); }

  bool open(const std::string& path, const std::string& title) {
    Brow->Navigate(server.url(path));
    return shows(title) && run_until([&] { return !webkit_web_view_is_loading(Brow->view()); });
  }
  bool shows(const std::string& title) {
    return run_until([&] { return Brow->LocationName() == title; });
  }
  long asked_for(const std::string& path) {
    return std::count(server.requests().begin(), server.requests().end(), path);
  }

  HttpServer server;
  std::map<int32_t, bool> state;  // the last enable reported per command
};

TEST_F(PageKeysTest, ReloadKeysLoadThePageAgain) {
  ASSERT_TRUE(open("/a.htm", "A"));
  for (const std::string keys : {"{F5}", "^r"}) {
    SCOPED_TRACE(keys);
    const long before = asked_for("/a.htm");
    Brow->SetFocus();
    platform::SendKeys(keys);
    EXPECT_TRUE(run_until([&] { return asked_for("/a.htm") == before + 1; }));
    ASSERT_TRUE(shows("A"));
    run_until([&] { return !webkit_web_view_is_loading(Brow->view()); });
  }
}

TEST_F(PageKeysTest, BackAndForwardGoOnlyWhereThereIsAPage) {
  ASSERT_TRUE(open("/a.htm", "A"));
  ASSERT_TRUE(open("/b.htm", "B"));
  const auto keys = [](const char* keys) { return [keys] { platform::SendKeys(keys); }; };
  const auto button = [this](guint number) {
    return [this, number] { testing_support::ClickButton(Brow->widget(), number); };
  };
  const struct {
    const char* what;
    std::function<void()> act;
    std::string path;   // of the page shown afterwards
    std::string title;  // the page's title afterwards, when it tells that the page had the key
    bool back, forward;  // as the control reports them afterwards
  } steps[] = {
      {"Alt+Left", keys("%{LEFT}"), "/a.htm", "", true, true},
      {"Alt+Right", keys("%{RIGHT}"), "/b.htm", "", true, false},
      {"Alt+Right with nothing ahead", keys("%{RIGHT}"), "/b.htm", "key ArrowRight alt", true,
       false},
      {"back button", button(8), "/a.htm", "", true, true},
      {"forward button", button(9), "/b.htm", "", true, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    Brow->SetFocus();
    step.act();
    ASSERT_TRUE(run_until([&] {
      return Brow->LocationURL() == server.url(step.path) &&
             !webkit_web_view_is_loading(Brow->view()) &&
             (step.title.empty() || Brow->LocationName() == step.title);
    })) << Brow->LocationURL() << " " << Brow->LocationName();
    EXPECT_EQ(state[browser::CSC_NAVIGATEBACK], step.back);
    EXPECT_EQ(state[browser::CSC_NAVIGATEFORWARD], step.forward);
  }
}

TEST_F(PageKeysTest, EscapeStopsALoadAndIsThePageOwnOtherwise) {
  ASSERT_TRUE(open("/a.htm", "A"));
  Brow->SetFocus();
  platform::SendKeys("{ESC}");
  ASSERT_TRUE(shows("key Escape")) << "nothing loads: the page has the key";

  std::vector<int32_t> progress;
  Brow->ProgressChange.connect([&](int32_t value, int32_t) { progress.push_back(value); });
  Brow->Navigate(server.url("/slow.htm"));
  ASSERT_TRUE(run_until([&] { return asked_for("/slow.htm") == 1; }));
  Brow->SetFocus();
  platform::SendKeys("{ESC}");
  // The page never comes: a load that ends was stopped.
  EXPECT_TRUE(run_until([&] { return !webkit_web_view_is_loading(Brow->view()); }));
  EXPECT_NE(std::find(progress.begin(), progress.end(), -1), progress.end()) << "the load ended";
  EXPECT_EQ(Brow->LocationName(), "key Escape");
}

// Whatever the X server has for the window, the window has handled.
void handle_what_x_has_sent() {
  gdk_display_sync(gdk_display_get_default());
  testing_support::pump();
}

// The zoom keys and Ctrl with the wheel step through the five sizes of the Text Size
// buttons, from the size the page is at, and stop at either end.
TEST_F(PageKeysTest, ZoomKeysStepThroughTheTextSizesAndStopAtTheEnds) {
  ASSERT_TRUE(open("/a.htm", "A"));
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  const auto keys = [](const char* key) { return [key] { XKeys({key}); }; };
  const auto wheel = [this](int button) {
    return [this, button] {
      testing_support::XClick(testing_support::XWindowOf(*form), 300, 300, button, "ctrl");
    };
  };
  const struct {
    const char* what;
    std::function<void()> act;
    std::size_t size;  // 0 Tiny to 4 Huge
  } steps[] = {
      {"Ctrl+plus", keys("ctrl+plus"), 3},
      {"Ctrl+=", keys("ctrl+equal"), 4},
      {"Ctrl+plus at Huge", keys("ctrl+plus"), 4},
      {"Ctrl+0", keys("ctrl+0"), 2},
      {"Ctrl+minus", keys("ctrl+minus"), 1},
      {"Ctrl and the keypad's minus", keys("ctrl+KP_Subtract"), 0},
      {"Ctrl+minus at Tiny", keys("ctrl+minus"), 0},
      {"Ctrl and the wheel up", wheel(4), 1},
      {"Ctrl and the keypad's plus", keys("ctrl+KP_Add"), 2},
      {"Ctrl and the wheel down", wheel(5), 1},
      {"after the Huge button, Ctrl+minus", [&] {
         form->cmdText[4].clicked();
         Brow->SetFocus();
         XKeys({"ctrl+minus"});
       }, 3},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    Brow->SetFocus();
    step.act();
    handle_what_x_has_sent();
    EXPECT_TRUE(run_until([&] {
      return webkit_web_view_get_zoom_level(Brow->view()) == config::kTextZoomFactors[step.size];
    })) << webkit_web_view_get_zoom_level(Brow->view());
  }
  EXPECT_EQ(Brow->LocationName(), "A") << "the page was given none of the keys";
}

// Answers every print dialog that opens with Cancel, and tells what it was opened over.
class PrintDialogAnswerer {
 public:
  PrintDialogAnswerer() {
    // The dialog runs a loop of its own, so it is found from a timer.
    poll_ = Glib::signal_timeout().connect(
        [this] {
          for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
            if (!window->get_visible() ||
                std::string(G_OBJECT_TYPE_NAME(window->gobj())) != "GtkPrintUnixDialog")
              continue;
            owners.push_back(window->get_transient_for());
            gtk_dialog_response(GTK_DIALOG(window->gobj()), GTK_RESPONSE_CANCEL);
          }
          return true;
        },
        20);
  }
  ~PrintDialogAnswerer() { poll_.disconnect(); }

  std::vector<Gtk::Window*> owners;  // of each dialog seen

 private:
  sigc::connection poll_;
};

TEST_F(PageKeysTest, CtrlPAndThePagesOwnPrintOpenThePrintDialog) {
  ASSERT_TRUE(open("/a.htm", "A"));
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  PrintDialogAnswerer answerer;
  Brow->SetFocus();
  XKeys({"ctrl+p"});
  ASSERT_TRUE(run_until([&] { return answerer.owners.size() == 1; }));
  // The page goes on once its dialog is closed.
  EXPECT_EQ(testing_support::run_script(Brow->view(), "print(); 'printed'"), "printed");
  ASSERT_EQ(answerer.owners.size(), 2u);
  for (Gtk::Window* owner : answerer.owners) EXPECT_EQ(owner, form.get());
  EXPECT_EQ(Brow->LocationName(), "A") << "the page was not given Ctrl+P";
}

}  // namespace
