#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using testing_support::TempDir;

TEST(TempDirDeathTest, AFolderGoesWithAProcessThatExitsWithoutUnwinding) {
  TempDir here;
  const std::string note = here / "child's folder";
  EXPECT_EXIT(
      {
        TempDir child;
        testing_support::write_file(note, child.path());
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  // The child has removed its own folder, and left ours alone.
  const std::string made = testing_support::read_file(note);
  ASSERT_FALSE(made.empty());
  EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
