// The control's events in the rhythm of the real engine: a name that comes late, a server
// that keeps the user waiting, and loads that the page starts itself.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"
#include "page_script.h"
#include "platform/send_keys.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_script;
using testing_support::run_until;
using namespace std::chrono_literals;

class EngineTimingTest : public EngineFormTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(load_and_show());
    ASSERT_TRUE(run_until([&] { return !webkit_web_view_is_loading(Brow->view()); }));
    Brow->NavigateComplete2.connect([this] { ++completed; });
    Brow->StatusTextChange.connect([this](const std::string& text) { statuses.push_back(text); });
  }
  // The window goes before what its handlers here write to.
  void TearDown() override { form.reset(); }

  bool shows(const std::string& address) {
    return run_until([&] {
      return Brow->LocationURL() == address && !webkit_web_view_is_loading(Brow->view());
    });
  }
  bool saw_status(const std::string& text) const {
    return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
  }

  HttpServer server;
  int completed = 0;
  std::vector<std::string> statuses;
};

TEST_F(EngineTimingTest, ALateNameLeavesWhatIsTypedIntoTheBox) {
  server.add("/unnamed.htm",
             {"<p>no name yet<script>function nameMe() { document.title = 'Named late'; }</script>"});
  Brow->Navigate(server.url("/unnamed.htm"));
  ASSERT_TRUE(shows(server.url("/unnamed.htm")));
  form->cboAddress.entry().grab_focus();
  form->cboAddress.entry().set_text("");
  platform::SendKeys("typed ");
  ASSERT_EQ(form->cboAddress.entry().get_text(), "typed ");

  run_script(Brow->view(), "nameMe()");
  ASSERT_TRUE(run_until([&] { return form->get_title() == "Named late"; })) << form->get_title();
  platform::SendKeys("while it was named");

  EXPECT_EQ(form->cboAddress.entry().get_text(), "typed while it was named");
  EXPECT_EQ(completed, 1);
}

TEST_F(EngineTimingTest, TheGaugeIsShownWhileASlowServerIsWaitedFor) {
  server.add("/slow.htm", {"<title>Slow</title><p>at last", "text/html", 200, {}, 3s});
  // One request: Enter asks twice, and the end of the first load, given up for the second,
  // leaves a full gauge showing for a moment, whatever the control reports next.
  Brow->Navigate(server.url("/slow.htm"));

  ASSERT_TRUE(run_until([&] { return form->PB.get_visible(); }));
  EXPECT_EQ(completed, 0) << "the gauge came only with the answer";
  EXPECT_EQ(form->LblStatus.get_text(), "Opening page " + server.url("/slow.htm") + "\u2026");

  ASSERT_TRUE(run_until([&] { return form->LblStatus.get_text() == "Done"; }));
  EXPECT_FALSE(form->PB.get_visible());
  EXPECT_EQ(Brow->LocationURL(), server.url("/slow.htm"));
}

// Until the engine commits a load that the page started, the view still shows the page
// being left; the status line names the page being opened.
TEST_F(EngineTimingTest, OpeningNamesThePageBeingOpened) {
  server.add("/from.htm",
             {"<title>From</title>"
              "<a id=link href='/to.htm?link'>link</a>"
              "<form action=/to.htm><input name=q value=form><button id=submit>go</button></form>"
              "<button id=script onclick=\"location.href = '/to.htm?script'\">script</button>"
              "<a id=redirect href=/moved>moved</a>"});
  server.add("/to.htm", {"<title>To</title>"});
  server.add("/moved", {"", "text/html", 302, {{"Location", "/to.htm?redirected"}}});
  const struct {
    const char* what;
    std::string element, opened;
  } cases[] = {
      {"a link", "link", "/to.htm?link"},
      {"a form", "submit", "/to.htm?q=form"},
      {"a script", "script", "/to.htm?script"},
      {"a redirect", "redirect", "/to.htm?redirected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Brow->Navigate(server.url("/from.htm"));
    ASSERT_TRUE(shows(server.url("/from.htm")));
    statuses.clear();
    testing_support::ClickElement(Brow->view(), c.element);
    ASSERT_TRUE(shows(server.url(c.opened)));
    EXPECT_TRUE(saw_status("Opening page " + server.url(c.opened) + "\u2026"))
        << ::testing::PrintToString(statuses);
    EXPECT_FALSE(saw_status("Opening page " + server.url("/from.htm") + "\u2026"))
        << ::testing::PrintToString(statuses);
  }
}

}  // namespace
