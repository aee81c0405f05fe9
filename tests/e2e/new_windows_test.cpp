// Links and scripts that ask for a new window, with the real engine: the page comes into the
// one view when the user clicked, and nothing opens by itself.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

class NewWindowTest : public EngineFormTest {
 protected:
  void SetUp() override {
    server.add("/links.htm",
               {"<title>Links</title><body style='margin:0'>"
                "<a id=blank target=_blank href=/b.htm style='display:block;height:40px'>new</a>"
                "<button id=open onclick=\"window.open('/c.htm')\" style='height:40px'>open</button>"});
    server.add("/b.htm", {"<title>B</title>b"});
    server.add("/c.htm", {"<title>C</title>c"});
    // The title changes once the page has tried twice: when the second window.open has
    // returned, the engine and the program have answered both.
    server.add("/auto.htm", {"<title>Auto</title><script>window.open('/popup.htm');"
                             "setTimeout(() => { window.open('/popup.htm');"
                             " document.title = 'Tried'; }, 50);</script>"});
    server.add("/popup.htm", {"<title>Popup</title>"});
    ASSERT_TRUE(load_and_show());
  }
  bool shows(const std::string& title) {
    return run_until([&] { return Brow->LocationName() == title; });
  }
  HttpServer server;
};

TEST_F(NewWindowTest, ClickedNewWindowLoadsInTheView) {
  const struct {
    const char* what;
    std::string element, title, path;
  } cases[] = {
      {"target=_blank link", "blank", "B", "/b.htm"},
      {"window.open from a click", "open", "C", "/c.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Brow->Navigate(server.url("/links.htm"));
    ASSERT_TRUE(shows("Links"));
    run_until([&] { return !webkit_web_view_is_loading(Brow->view()); });
    const auto windows = Gtk::Window::list_toplevels().size();
    testing_support::ClickElement(Brow->view(), c.element);
    ASSERT_TRUE(shows(c.title));
    EXPECT_EQ(Brow->LocationURL(), server.url(c.path));
    EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows) << "no window of its own";
  }
}

TEST_F(NewWindowTest, PageOpensNoWindowByItself) {
  const auto windows = Gtk::Window::list_toplevels().size();
  Brow->Navigate(server.url("/auto.htm"));
  ASSERT_TRUE(shows("Tried")) << "the view went on to " << Brow->LocationURL();
  EXPECT_EQ(Brow->LocationURL(), server.url("/auto.htm"));
  EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows);
  const auto& asked = server.requests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "/popup.htm"), 0);
}

}  // namespace
