#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "app/file_check.h"
#include "platform/file_errors.h"
#include "temp_dir.h"

namespace {

using testing_support::TempDir;
using testing_support::write_file;

constexpr int kReadable = 0;

// The error number of reading the stamp, or kReadable.
int stamp_error(const std::string& path) {
  try {
    platform::FileDateTime(path);
    return kReadable;
  } catch (const platform::FileError& failure) {
    return failure.Number;
  }
}

// Root reads every folder, so a folder's permissions are tried as an ordinary user.
int stamp_error_as_ordinary_user(const std::string& path) {
  if (geteuid() != 0) return stamp_error(path);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
    _exit(stamp_error(path));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileCheck, StampErrorNumbers) {
  TempDir folder;
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  write_file(folder / "page.htm", "<p>");
  ASSERT_EQ(mkdir((folder / "locked").c_str(), 0755), 0);
  write_file(folder / "locked/inside.htm", "<p>");
  ASSERT_EQ(chmod((folder / "locked").c_str(), 0), 0);

  const struct {
    std::string path;
    int number;
  } cases[] = {
      {folder / "page.htm", kReadable},
      {folder / "missing.htm", platform::kErrFileNotFound},
      {folder / "no-folder/page.htm", platform::kErrPathNotFound},
      {folder / "page.htm/under-a-file.htm", platform::kErrPathNotFound},
      {folder / "locked/inside.htm", platform::kErrPathFileAccess},
  };
  for (const auto& c : cases) EXPECT_EQ(stamp_error_as_ordinary_user(c.path), c.number) << c.path;
}

TEST(FileCheck, OnlyTheThreeMissingFileNumbersMeanNotThere) {
  for (int number : {53, 68, 76}) EXPECT_TRUE(app::IsMissingFileError(number)) << number;
  for (int number : {0, 52, 57, 75, 380}) EXPECT_FALSE(app::IsMissingFileError(number)) << number;
}

TEST(FileCheck, ErrorPromptPutsLineFeedBeforeCarriageReturn) {
  EXPECT_EQ(app::FileErrorPrompt(75, "Path/File access error"),
            "Error Number: 75\n\r Path/File access error");
  EXPECT_EQ(app::FileErrorPrompt(-5, "x"), "Error Number: -5\n\r x");
}

}  // namespace
