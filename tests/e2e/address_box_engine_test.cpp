// The address box with the real engine: an address picked again is asked for again.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>

#include "drop_down.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "platform/send_keys.h"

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

// One Enter asks twice for the box's address. Right after start-up the engine, asked twice
// at once, now and then dropped both and showed the start page again.
TEST_F(EngineFormTest, OneEnterLoadsTheAddressOnceAndEnterAgainLoadsItAgain) {
  HttpServer server;
  server.add("/typed.htm", {"<title>Typed</title>here"});
  ASSERT_TRUE(load_and_show());
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  const auto asked = [&] {
    return std::count(server.requests().begin(), server.requests().end(), "/typed.htm");
  };
  int completed = 0;
  Brow->NavigateComplete2.connect([&] { ++completed; });
  form->cboAddress.entry().grab_focus();
  form->cboAddress.entry().set_text(server.url("/typed.htm"));
  for (int enter = 1; enter <= 2; ++enter) {
    SCOPED_TRACE(enter);
    platform::SendKeys("{ENTER}");
    ASSERT_TRUE(run_until([&] {
      return completed == enter && !webkit_web_view_is_loading(Brow->view());
    })) << completed << " " << Brow->LocationURL() << " " << asked();
    EXPECT_EQ(Brow->LocationURL(), server.url("/typed.htm"));
    EXPECT_EQ(asked(), enter);
  }
}

}  // namespace
