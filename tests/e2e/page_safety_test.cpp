#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "http_server.h"
#include "page_script.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

// The addresses that pages ask the views to go to, seen as each request comes and before
// the program decides on it, which it does before the request's signal is over.
class NavigationRequests {
 public:
  NavigationRequests()
      : signal_(g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW)),
        hook_(g_signal_add_emission_hook(signal_, 0, &NavigationRequests::seen, this, nullptr)) {}
  ~NavigationRequests() { g_signal_remove_emission_hook(signal_, hook_); }
  NavigationRequests(const NavigationRequests&) = delete;
  NavigationRequests& operator=(const NavigationRequests&) = delete;

  bool saw(const std::string& address) const {
    return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
  }

 private:
  static gboolean seen(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
    if (g_value_get_enum(&values[2]) == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&values[1]));
      WebKitURIRequest* request = webkit_navigation_action_get_request(
          webkit_navigation_policy_decision_get_navigation_action(decision));
      static_cast<NavigationRequests*>(data)->addresses_.emplace_back(
          webkit_uri_request_get_uri(request));
    }
    return TRUE;
  }
  const guint signal_;
  const gulong hook_;
  std::vector<std::string> addresses_;
};

TEST_F(EngineFormTest, APageCannotTurnTheViewIntoAnAboutPage) {
  HttpServer server;
  server.add("/page.htm", {"<title>page</title>"});
  ASSERT_TRUE(load_and_show());
  Brow->Navigate(server.url("/page.htm"));
  ASSERT_TRUE(run_until([&] {
    return Brow->LocationName() == "page" && !webkit_web_view_is_loading(Brow->view());
  }));
  NavigationRequests requests;
  ASSERT_TRUE(testing_support::run_script(Brow->view(),
                                          "location.href = 'about:<title>spoof</title>'; 0"));
  ASSERT_TRUE(run_until([&] { return requests.saw("about:<title>spoof</title>"); }));
  // The page's process answers a script only once it has acted on the decision; had the
  // page been let go there, its load would be under way by then.
  ASSERT_TRUE(testing_support::run_script(Brow->view(), "document.title"));
  EXPECT_FALSE(webkit_web_view_is_loading(Brow->view()));
  EXPECT_EQ(Brow->LocationURL(), server.url("/page.htm"));
  EXPECT_EQ(Brow->LocationName(), "page");
}

TEST_F(EngineFormTest, ATypedScriptAddressLoadsNothing) {
  ASSERT_TRUE(load_and_show());
  std::vector<std::string> completed;
  Brow->NavigateComplete2.connect([&] { completed.push_back(Brow->LocationURL()); });
  for (const char* address : {"javascript:document.title='ran'", "  JAVASCRIPT:document.title='ran'"})
    Brow->Navigate2(address);
  // A load asked for afterwards completes first only if the scripts were not taken up.
  Brow->Navigate("about:after");
  ASSERT_TRUE(run_until([&] { return !completed.empty(); }));
  testing_support::pump();
  EXPECT_EQ(completed, std::vector<std::string>(completed.size(), "about:after"));
  EXPECT_NE(Brow->LocationName(), "ran");
}

}  // namespace
