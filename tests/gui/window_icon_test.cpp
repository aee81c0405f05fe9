#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "form_fixture.h"

namespace {

using testing_support::FormTest;

// What the desktop entry names under key, in its main group.
std::string desktop_entry_value(const std::string& key) {
  std::istringstream entry(testing_support::read_file(std::string(QUILLMERE_DATA_DIR) +
                                                      "/org.quillmere.Quillmere.desktop"));
  for (std::string line; std::getline(entry, line);)
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  return "";
}

// The window list shows the window with the icon the menu shows for the program.
TEST_F(FormTest, WindowCarriesTheDesktopEntrysIcon) {
  const std::string icon = desktop_entry_value("Icon");
  ASSERT_FALSE(icon.empty());
  EXPECT_EQ(form->get_icon_name(), icon);
  // The icon installed under that name.
  EXPECT_TRUE(std::filesystem::exists(std::string(QUILLMERE_DATA_DIR) + "/" + icon + ".svg"));
}

}  // namespace
