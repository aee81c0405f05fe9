// Tests with real widgets run on a display of their own and start GTK before any test runs.
#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdlib>

#include "private_display.h"

int main(int argc, char** argv) {
  // What the engine keeps for websites in these tests stays apart from the user's own
  // browser's, which is kept under the same name. The engine's processes may still write
  // there after a test has ended, so the folders stay.
  setenv("XDG_CACHE_HOME", QUILLMERE_TEST_USER_FOLDERS "/cache", 1);
  setenv("XDG_DATA_HOME", QUILLMERE_TEST_USER_FOLDERS "/data", 1);
  testing::InitGoogleTest(&argc, argv);
  // A death test runs in a fresh copy of the program, with a display of its own.
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testing_support::PrivateDisplay display;
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
