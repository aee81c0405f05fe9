// Tests with real widgets run on a display of their own and start GTK before any test runs.
#include <gtest/gtest.h>
#include <gtkmm/main.h>


#include "private_display.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A death test runs in a fresh copy of the program, with a display of its own.
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  testing_support::PrivateDisplay display;
  Gtk::Main kit(argc, argv);
  return RUN_ALL_TESTS();
}
