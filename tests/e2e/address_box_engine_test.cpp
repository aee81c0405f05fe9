// The address box with the real engine: an address picked again is asked for again.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>

#include "drop_down.h"
#include "engine_fixture.h"
#include "http_server.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::HttpServer;
using testing_support::run_until;

// A user tries an address that failed again by picking it once more, though the box shows it.
TEST_F(EngineFormTest, PickingTheAddressShownAsksTheServerAgain) {
  HttpServer server;
  server.add("/busy.htm", {"<title>Busy</title>try again later", "text/html", 503});
  ASSERT_TRUE(load_and_show());
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  const auto asked = [&] {
    return std::count(server.requests().begin(), server.requests().end(), "/busy.htm");
  };
  int completed = 0;
  Brow->NavigateComplete2.connect([&] { ++completed; });
  Brow->Navigate(server.url("/busy.htm"));
  ASSERT_TRUE(run_until([&] { return completed == 1 && !webkit_web_view_is_loading(Brow->view()); }));
  const int shown = form->cboAddress.get_active_row_number();
  ASSERT_GE(shown, 0);
  ASSERT_EQ(asked(), 1);

  testing_support::PickWithMouse(form->cboAddress, shown);
  EXPECT_TRUE(run_until([&] { return completed == 2 && !webkit_web_view_is_loading(Brow->view()); }));
  EXPECT_EQ(asked(), 2);
  EXPECT_EQ(form->cboAddress.get_active_row_number(), shown);
}

}  // namespace
