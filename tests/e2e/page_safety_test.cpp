#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "http_server.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

TEST_F(EngineFormTest, APageCannotTurnTheViewIntoAnAboutPage) {
  HttpServer server;
  server.add("/spoof.htm", {R"(<title>page</title><script>
      location.href = 'about:<title>spoof</title>';
      setTimeout(() => { document.title = 'still here'; }, 300);
    </script>)"});
  ASSERT_TRUE(load_and_show());
  Brow->Navigate(server.url("/spoof.htm"));
  ASSERT_TRUE(run_until([&] {
    const std::string title = Brow->LocationName();
    return title == "still here" || title == "spoof";
  }));
  EXPECT_EQ(Brow->LocationName(), "still here");
  EXPECT_EQ(Brow->LocationURL(), server.url("/spoof.htm"));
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
