#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using testing_support::EngineFormTest;

TEST_F(EngineFormTest, StartPageIsShownByTheEngine) {
  ASSERT_TRUE(load_and_show());
  EXPECT_EQ(Brow->LocationURL(), "file://" + folder.path() + "/Blank.htm");
}

}  // namespace
