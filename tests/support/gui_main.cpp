// Tests with real widgets run on a display of their own and start GTK before any test runs.
#include <gtest/gtest.h>
#include <gtkmm/main.h>

#include <cstdlib>

#include "private_display.h"
#include "temp_dir.h"

int main(int argc, char** argv) {
  // What the engine keeps for websites in these tests stays apart from the user's own
  // browser's, which is kept under the same name.
  testing_support::TempDir user_folders;
  setenv("XDG_CACHE_HOME", (user_folders / "cache").c_str(), 1);
  setenv("XDG_DATA_HOME", (user_folders / "data").c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  // A death test runs in a fresh copy of the program, with a display of its own.
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testing_support::PrivateDisplay display;
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
