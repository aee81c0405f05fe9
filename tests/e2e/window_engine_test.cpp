/*
 * Loads the form with the real engine and checks that the start page comes from its file and that
 * a web address given without a scheme is loaded from a server.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "http_server.h"

namespace {

using testing_support::EngineFormTest;

TEST_F(EngineFormTest, StartPageIsShownByTheEngine) {
  ASSERT_TRUE(load_and_show());
  EXPECT_EQ(Brow->LocationURL(), "file://" + folder.path() + "/Blank.htm");
}

TEST_F(EngineFormTest, AddressWithoutSchemeIsLoadedFromTheWeb) {
  testing_support::HttpServer server;
  server.add("/page.htm", {"<title>From the server</title><p>hello"});
  ASSERT_TRUE(load_and_show());
  const std::string address = server.url("/page.htm").substr(std::string("http://").size());
  Brow->Navigate2("  " + address + " ");
  ASSERT_TRUE(testing_support::run_until([&] { return Brow->LocationName() == "From the server"; }));
  EXPECT_EQ(Brow->LocationURL(), server.url("/page.htm"));
  // The window is captioned with the page's name, not its address.
  EXPECT_TRUE(testing_support::run_until([&] { return form->get_title() == "From the server"; }));
}

}  // namespace
