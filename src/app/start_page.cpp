#include "app/start_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include "config.h"
#include "platform/file_errors.h"

namespace app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::array<std::string_view, 14> kFeatures = {
    "1. Enable/Disable Forward and back Buttons",
    "2. Cut, Copy, Paste and Select All edit functions",
    "3. Auto-Complete Address Box",
    "4. Saving and Loading MRUs",
    "5. Avoiding duplicates in Combo/List boxes",
    "6. Standard Navigation Buttons",
    "7. The 'about:' Navigation method",
    "8. Opening and Saving Web Pages",
    "9. Using Explorers' Find File Dialog",
    "10. Finding text on current page",
    "11. Sizing text on Web pages",
    "12. Showing a progress guage",
    "13. Showing Status text",
    "14. Creating HTML pages at runtime",
};

void add_line(std::string& page, std::string_view line) {
  page += line;
  page += kLineEnd;
}

void add_paragraph(std::string& page, std::string_view opening, std::string_view text,
                   std::string_view closing) {
  page += opening;
  page += text;
  page += closing;
  page += kLineEnd;
}

platform::FileError write_error(const std::string& path) {
  const platform::FileError cause = platform::FileErrorFromErrno(errno, path);
  return {cause.Number, "Cannot write the start page " + path + ": " + cause.what()};
}

// False, with errno set, when the text could not all be written.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string StartPagePath(const std::string& app_folder) {
  return app_folder + "/" + std::string(config::kStartPageName);
}

std::string StartPageText() {
  std::string page;
  add_line(page, R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">)");
  add_line(page, "<html><head><title>Quillmere</title></head><body>");
  add_line(page, R"(<meta http-equiv="Content-Type" content="text/html; charset=iso-8859-1">)");
  add_line(page, R"(<body bgcolor="#8DDAF3" text="#8000FF" link="#8000FF" vlink="#8000FF" alink="#8000FF">)");
  add_paragraph(page, "<p align=center><font color=#FF0000 size=5>", config::kAppTitle, "</font></p><br>");
  add_paragraph(page, "<p align=center><font color=#FF0000 size=5>", config::kByline, "</font></p><br><br>");
  add_paragraph(page, "<p align=left><font color=#FF0000 size=5>", "This Example Application Demonstates :",
                "</font></p><br>");
  for (std::string_view feature : kFeatures)
    add_paragraph(page, "<p align=left><font color=#000000 size=4>", feature, "</font></p><br>");
  return page;
}

void LoadPage(const std::string& app_folder) {
  const std::string path = StartPagePath(app_folder);
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) throw write_error(path);
  bool written = write_all(fd, StartPageText()) && fchmod(fd, 0644) == 0;
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const platform::FileError error = write_error(path);
    unlink(temporary.c_str());
    throw error;
  }
}

void DeletePage(const std::string& app_folder) {
  const std::string path = StartPagePath(app_folder);
  if (unlink(path.c_str()) != 0) throw platform::FileErrorFromErrno(errno, path);
}

}  // namespace app
