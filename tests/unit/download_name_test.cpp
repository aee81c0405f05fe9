#include "browser/download_name.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadName, SuggestionNeverLeavesTheChosenFolder) {
  const struct {
    std::string suggested, name;
  } cases[] = {
      {"report.pdf", "report.pdf"},
      {"my report (final).pdf", "my report (final).pdf"},
      {"../../.bashrc", ".bashrc"},
      {"/etc/passwd", "passwd"},
      {"folder\\evil.exe", "evil.exe"},
      {"line\nbreak\t.txt", "linebreak.txt"},
      {"  spaced  ", "spaced"},
      {"..", "download"},
      {".", "download"},
      {"dir/", "download"},
      {"", "download"},
  };
  for (const auto& c : cases) EXPECT_EQ(browser::SafeFileName(c.suggested), c.name) << c.suggested;
}

}  // namespace
