/*
 * Checks the start page: its text, the path it gets, and how LoadPage writes the file and
 * DeletePage removes it. The expected text comes from a fixture with the configured byline filled
 * in, and the tests that touch the disk each use a temporary folder of their own.
 */
#include "app/start_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config.h"
#include "platform/file_errors.h"
#include "temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// The fixture must contain the placeholder: without it find returns npos and replace throws.
std::string expected_page() {
  std::string page = read_file(QUILLMERE_FIXTURES "/Blank.htm");
  const std::string placeholder = "@BYLINE@";
  page.replace(page.find(placeholder), placeholder.size(), config::kByline);
  return page;
}

TEST(StartPage, TextIsTheTwentyOneLinesWithCrLf) {
  const std::string page = app::StartPageText();
  EXPECT_EQ(page, expected_page());
  EXPECT_TRUE(page.ends_with("</font></p><br>\r\n"));
  std::size_t line_ends = 0;
  // Each search starts two characters on, just past the pair that was counted.
  for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2))
    ++line_ends;
  EXPECT_EQ(line_ends, 21u);
  EXPECT_EQ(page.find('\n'), page.find("\r\n") + 1) << "no bare line feed";
}

// The slash is added even after a folder that ends in one, so "/" gives "//Blank.htm".
TEST(StartPage, PathJoinsTheFolderAsItStands) {
  const struct {
    std::string folder, path;
  } cases[] = {
      {"/opt/quillmere/bin", "/opt/quillmere/bin/Blank.htm"},
      {"/", "//Blank.htm"},
      {"/home/u/My Apps", "/home/u/My Apps/Blank.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(app::StartPagePath(c.folder), c.path) << c.folder;
}

TEST(StartPage, LoadPageReplacesALongerPageLeftBehind) {
  TempDir folder;
  // The old file is longer than the start page, so writing over it without cutting it short would
  // leave a tail of x.
  write_file(folder / "Blank.htm", std::string(100000, 'x'));
  app::LoadPage(folder.path());
  EXPECT_EQ(read_file(folder / "Blank.htm"), app::StartPageText());
}

TEST(StartPage, LoadPageReplacesAPlantedLinkWithoutWritingThroughIt) {
  TempDir folder;
  write_file(folder / "victim.txt", "keep me");
  ASSERT_EQ(symlink((folder / "victim.txt").c_str(), (folder / "Blank.htm").c_str()), 0);
  app::LoadPage(folder.path());
  EXPECT_EQ(read_file(folder / "victim.txt"), "keep me");
  EXPECT_EQ(read_file(folder / "Blank.htm"), app::StartPageText());
}

TEST(StartPage, LoadPageIntoAMissingFolderFails) {
  TempDir folder;
  EXPECT_THROW(app::LoadPage(folder / "gone"), platform::FileError);
}

TEST(StartPage, DeletePageRemovesTheFile) {
  TempDir folder;
  app::LoadPage(folder.path());
  app::DeletePage(folder.path());
  EXPECT_NE(access((folder / "Blank.htm").c_str(), F_OK), 0);
  // The file is gone by now, and a second delete must report that.
  EXPECT_THROW(app::DeletePage(folder.path()), platform::FileError);
}

}  // namespace
