// Loads the engine refuses by its own rules, some of them without a word: each is explained
// by the control's error page and in the status line, never shown as a blank page and "Done".
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>
#include <vector>

#include "config.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "page_input.h"
#include "page_script.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_script;
using testing_support::run_until;

TEST_F(EngineFormTest, ARefusedLoadIsExplainedAndLeavesNoPlaceInTheHistory) {
  HttpServer server;
  server.add("/links.htm", {"<title>Links</title><a id=other href='other:thing'>other</a>"});
  ASSERT_TRUE(load_and_show());
  std::vector<std::string> statuses;
  Brow->StatusTextChange.connect([&](const std::string& text) { statuses.push_back(text); });
  const struct {
    const char* what;
    std::string address;  // typed, or "" for the link on the page
    std::string shown, reason;
  } cases[] = {
      {"a restricted port", "http://127.0.0.1:1/", "http://127.0.0.1:1/",
       std::string(config::kStatusRestrictedPort) + "1"},
      {"a scheme the engine does not show", "other://thing/", "other://thing/",
       "The URL can\u2019t be shown"},
      {"a page's link to such a scheme", "", "other:thing", "The URL can\u2019t be shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Brow->Navigate(server.url("/links.htm"));
    ASSERT_TRUE(run_until([&] {
      return Brow->LocationName() == "Links" && !webkit_web_view_is_loading(Brow->view());
    }));
    statuses.clear();
    if (c.address.empty())
      testing_support::ClickElement(Brow->view(), "other");
    else
      Brow->Navigate(c.address);
    ASSERT_TRUE(run_until([&] {
      return Brow->LocationName() == "Cannot open page" &&
             !webkit_web_view_is_loading(Brow->view());
    })) << Brow->LocationURL();
    EXPECT_EQ(Brow->LocationURL(), c.shown);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), c.reason) << ::testing::PrintToString(statuses);
    EXPECT_EQ(form->LblStatus.get_text(), c.reason);
    const std::string text = run_script(Brow->view(), "document.body.innerText").value_or("");
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_FALSE(form->PB.get_visible());

    // Back leads to the page before, not to a blank page in between.
    form->cmdNav[0].clicked();
    EXPECT_TRUE(run_until([&] { return Brow->LocationName() == "Links"; }))
        << Brow->LocationURL();
  }
}

}  // namespace
