// Steps within one page, which the engine makes without a load of their own: each is a
// navigation for the window, and each leaves the gauge hidden.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

TEST_F(EngineFormTest, EveryStepWithinAPageIsReportedAndEndsWithTheGaugeHidden) {
  HttpServer server;
  // Every target is in view, so that no step scrolls the links out of reach of the pointer.
  server.add("/anchors.htm",
             {"<title>Anchors</title><a id=to-one href=#one>one</a> <a id=to-two href=#two>two</a>"
              " <button id=push onclick=\"history.pushState({}, '', 'pushed.htm')\">push</button>"
              "<p id=one>one</p><p id=two>two</p>"});
  ASSERT_TRUE(load_and_show());
  int completed = 0;
  Brow->NavigateComplete2.connect([&] { ++completed; });
  const std::string page = server.url("/anchors.htm");
  Brow->Navigate(page);
  ASSERT_TRUE(run_until([&] { return !webkit_web_view_is_loading(Brow->view()) && completed; }));
  const std::string entry = page.substr(std::string("http://").size());

  const struct {
    const char* what;
    std::function<void()> act;
    std::string box;
  } steps[] = {
      {"anchor", [&] { testing_support::ClickElement(Brow->view(), "to-one"); }, entry + "#one"},
      {"another anchor", [&] { testing_support::ClickElement(Brow->view(), "to-two"); }, entry + "#two"},
      {"Back to an anchor", [&] { form->cmdNav[0].clicked(); }, entry + "#one"},
      {"Back to the page", [&] { form->cmdNav[0].clicked(); }, entry},
      {"Forward to an anchor", [&] { form->cmdNav[1].clicked(); }, entry + "#one"},
      {"history.pushState", [&] { testing_support::ClickElement(Brow->view(), "push"); },
       server.url("/pushed.htm").substr(std::string("http://").size())},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = completed;
    step.act();
    ASSERT_TRUE(run_until([&] {
      return form->cboAddress.entry().get_text() == step.box &&
             !webkit_web_view_is_loading(Brow->view()) &&
             webkit_web_view_get_estimated_load_progress(Brow->view()) == 1.0;
    })) << form->cboAddress.entry().get_text();
    EXPECT_EQ(completed, before + 1);
    EXPECT_FALSE(form->PB.get_visible());
  }
}

// The close hides the window, which ends the page's process; the view is left with no
// address, and that is no step within the page.
TEST_F(EngineFormTest, TheCloseEndsThePageWithoutAStep) {
  ASSERT_TRUE(load_and_show());
  int completed = 0;
  Brow->NavigateComplete2.connect([&] { ++completed; });
  const std::size_t entries = form->cboAddress.list().size();
  form->hide();
  EXPECT_STREQ(webkit_web_view_get_uri(Brow->view()), "");
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(form->cboAddress.list().size(), entries);
}

}  // namespace
