// Our own texts go through gettext and reach the translators' template; the window's fixed
// captions, the start page and the file check's box do not, in any language.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "app/file_check.h"
#include "app/start_page.h"
#include "browser/own_pages.h"
#include "gui_support.h"
#include "platform/file_errors.h"
#include "platform/find_files_dialog.h"
#include "pseudo_translation.h"
#include "temp_dir.h"

namespace {

using testing_support::Pseudo;
using testing_support::PseudoTranslation;

// What one line of the template quotes, its escapes undone.
std::string quoted_text(const std::string& line) {
  std::string text;
  // Starts behind the first quote and stops at the next unescaped one. The line msgid "Done\n"
  // gives Done and a newline; an escaped quote or backslash stands for itself and does not end the
  // text.
  for (size_t at = line.find('"') + 1; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] != '\\') {
      text += line[at];
      continue;
    }
    const char escaped = line[++at];
    text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
  }
  return text;
}

// Every text to translate in the template the build made, plural forms included.
std::set<std::string> template_texts() {
  std::ifstream pot(QUILLMERE_POT);
  std::set<std::string> texts;
  std::string line, text;
  bool in_text = false;
  while (std::getline(pot, line)) {
    if (in_text && line.starts_with('"')) {
      text += quoted_text(line);
      continue;
    }
    // A text is complete once a line comes that does not continue it, so it is stored before that
    // line is looked at. The header's empty msgid is left out. The last text needs no step after
    // the loop, since its msgstr line follows it.
    if (in_text && !text.empty()) texts.insert(text);
    // A long text starts as msgid "" and grows by the quoted lines below it. A msgstr line
    // switches collecting off, so the quoted lines under it are passed over.
    in_text = line.starts_with("msgid ") || line.starts_with("msgid_plural ");
    text = in_text ? quoted_text(line) : "";
  }
  return texts;
}

// The start page's paragraphs without their markup.
std::vector<std::string> start_page_texts() {
  std::istringstream page(app::StartPageText());
  std::vector<std::string> texts;
  for (std::string line; std::getline(page, line);) {
    // Relies on each paragraph standing on one line of its own.
    if (!line.starts_with("<p ")) continue;
    std::string text;
    bool in_tag = false;
    for (const char c : line) {
      // Both brackets change the state and neither is copied. The carriage return is dropped below
      // because getline removes only the newline.
      if (c == '<' || c == '>') in_tag = c == '<';
      else if (!in_tag && c != '\r') text += c;
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(Translation, TheTemplateHoldsOurTextsAndNoneOfTheFixedOnes) {
  const std::set<std::string> texts = template_texts();
  for (const char* ours :
       {"Cannot open page", "%u match", "%u matches", "_Find Now", "Done", "File not found",
        "%s cannot use %s: what websites store on this computer is kept only until it closes.\n"})
    EXPECT_TRUE(texts.contains(ours)) << ours;

  std::vector<std::string> fixed = {
      "Quillmere", "Error", "Error Number: ", "Open Local Web Page",
      "Web Pages (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*", "Find Files or Folders",
      "Settings", "MRUcount", "about: "};
  for (const app::ControlSpec& control : app::kControls)
    if (!control.caption.empty()) fixed.emplace_back(control.caption);
  const std::vector<std::string> start_page = start_page_texts();
  // Guards the loop below: had the paragraphs not been recognised, there would be nothing to look
  // for and the test would pass without checking them.
  ASSERT_EQ(start_page.size(), 17u);
  fixed.insert(fixed.end(), start_page.begin(), start_page.end());
  for (const std::string& text : fixed) EXPECT_FALSE(texts.contains(text)) << text;
}

TEST(Translation, OwnPagesAndMessagesAreTranslatedAndEscapedAroundTheFixedTexts) {
  // Must come before the table, because the pages and messages are built, and so translated, while
  // the table is filled.
  const PseudoTranslation pseudo;
  const testing_support::TempDir folder;
  // Each row looks for one translated piece together with the fixed text or markup around it. In
  // the refused load the port number 1 follows the translated text, and in the file check box
  // "Error Number: 53" stays as it is while the message after it is translated. The apostrophe in
  // the certificate heading is expected in its escaped form.
  const struct {
    const char* what;
    std::string text;
    std::string shows;
  } cases[] = {
      {"load error page", browser::LoadErrorPage("http://a/", "why"),
       "<title>" + Pseudo("Cannot open page") + "</title>"},
      {"certificate page", browser::CertificateErrorPage("http://a/", G_TLS_CERTIFICATE_EXPIRED),
       "<h1>" + Pseudo("This site&apos;s certificate cannot be trusted") + "</h1>"},
      {"certificate problem", browser::CertificateErrorPage("http://a/", G_TLS_CERTIFICATE_EXPIRED),
       "<li>" + Pseudo("It has expired.") + "</li>"},
      {"crash page", browser::CrashPage("http://a/", browser::PageEnd::Crashed),
       "\">" + Pseudo("Reload") + "</a>"},
      {"refused load", browser::RefusedLoadReason("http://127.0.0.1:1/"),
       Pseudo("Not allowed to use restricted network port ") + "1"},
      {"file check box",
       app::FileErrorPrompt(53, platform::FileErrorFromErrno(ENOENT, folder / "gone").what()),
       "Error Number: 53\n\r " + Pseudo("File not found")},
  };
  for (const auto& c : cases)
    EXPECT_NE(c.text.find(c.shows), std::string::npos) << c.what << ": " << c.text;
}

TEST(Translation, FindFilesShowsItsLabelsAndCountsTranslatedUnderItsOwnTitle) {
  const PseudoTranslation pseudo;
  // Read by the search function while the test changes it between searches; being atomic, it may
  // be read from another thread.
  std::atomic<uint64_t> items{0};
  platform::FindFilesDialog dialog([&](const platform::FileSearchCriteria&,
                                       const std::atomic<bool>&, platform::FoundItemSink& sink) {
    for (uint64_t found = 1; found <= items; ++found)
      sink.Found({"file" + std::to_string(found), "/here", false, 1, 0}, {found, found});
    return platform::SearchEnd::Finished;
  });
  EXPECT_EQ(std::string(dialog.get_title()), "Find Files or Folders");
  EXPECT_EQ(std::string(dialog.find_now.get_label()), Pseudo("_Find Now"));
  EXPECT_EQ(std::string(dialog.subfolders.get_label()), Pseudo("Include _subfolders"));
  EXPECT_EQ(std::string(dialog.results.get_column(1)->get_title()), Pseudo("In Folder"));

  // Two translations are nested: the count is translated first and then put into the translated
  // "found" text. The number 21 takes the singular form, which shows that the form comes from the
  // translation's plural rule and not from a comparison with 1.
  const struct {
    uint64_t items;
    std::string status;
  } cases[] = {
      {1, Pseudo(Pseudo("1 item") + " found")},
      {5, Pseudo(Pseudo("5 items") + " found")},
      {21, Pseudo(Pseudo("21 item") + " found")},
  };
  for (const auto& c : cases) {
    items = c.items;
    dialog.find_now.clicked();
    // The search may still be running when clicked() returns, so the final status is read only
    // after it has ended.
    ASSERT_TRUE(testing_support::run_until([&] { return !dialog.searching(); }));
    EXPECT_EQ(std::string(dialog.status.get_text()), c.status) << c.items;
  }
}

}  // namespace
