/*
 * Builds the start page in memory, writes it to the application folder and later deletes it.
 * Loading and deleting both take their path from StartPagePath(), so they must be given the same
 * folder to act on the same file. The page text depends only on constants, so each load writes the
 * same bytes. Failures leave as platform::FileError exceptions.
 */
#include "app/start_page.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "config.h"
#include "platform/atomic_file.h"
#include "platform/file_errors.h"
#include "platform/translation.h"

namespace app {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The array's size is written out: one entry too many does not compile, and one too few leaves an
// empty string that becomes an empty paragraph. The numbers are part of the text, so reordering
// entries means renumbering them.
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

// The three parts are joined as they are, with no HTML escaping, so a "<" or "&" in the text is
// read as markup.
void add_paragraph(std::string& page, std::string_view opening, std::string_view text,
                   std::string_view closing) {
  page += opening;
  page += text;
  page += closing;
  page += kLineEnd;
}

// Keeps the error number of the cause and replaces only its message, so callers can still tell
// failures apart by Number.
platform::FileError write_error(const std::string& path, int error) {
  const platform::FileError cause = platform::FileErrorFromErrno(error, path);
  return {cause.Number,
          // Translators: the start page's path, then why it could not be written.
          platform::FormatText(_("Cannot write the start page %s: %s"), path.c_str(),
                               cause.what())};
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
  // One line per feature: 4 lines of head and body tags, 3 of headings and these 14 make the
  // page's 21.
  for (std::string_view feature : kFeatures)
    add_paragraph(page, "<p align=left><font color=#000000 size=4>", feature, "</font></p><br>");
  return page;
}

void LoadPage(const std::string& app_folder) {
  const std::string path = StartPagePath(app_folder);
  // The engine reads the page as the same user, so the umask may narrow the mode.
  if (const std::error_code failed = platform::ReplaceFile(path, StartPageText(), 0644))
    throw write_error(path, failed.value());
}

void DeletePage(const std::string& app_folder) {
  const std::string path = StartPagePath(app_folder);
  // A file that is already gone counts as a failure too, so a second call throws. errno is read
  // straight after unlink(), before another call can change it.
  if (unlink(path.c_str()) != 0) throw platform::FileErrorFromErrno(errno, path);
}

}  // namespace app
