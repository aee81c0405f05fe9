/*
 * Drives the form's copy, text size and find commands against the real engine, with pages served
 * by a local HTTP server. Commands go in through the form's and the dialog's own buttons, and most
 * results are read back by running script in the page. The engine answers in its own time, so a
 * step that depends on it is polled with run_until rather than checked straight after the click.
 * The find tests build on a fixture that loads a page and opens the dialog first, and a further
 * fixture swaps in a much larger page.
 */
#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>

#include <iostream>

#include "browser/find_dialog.h"
#include "engine_fixture.h"
#include "http_server.h"
#include "page_script.h"

namespace {

using testing_support::EngineFormTest;
using testing_support::run_script;
using testing_support::run_until;

// Must equal the dialog's interim text exactly, since find_next takes other non-empty text for the
// final answer.
const std::string kCounting = "Counting matches\u2026";

class PageCommandsTest : public EngineFormTest {
 protected:
  // Shows the page, loaded to its end, in a window that has the focus.
  void show_page(const std::string& body) {
    server.add("/page.htm", {body});
    ASSERT_TRUE(load_and_show());
    ASSERT_TRUE(testing_support::show_and_focus(*form));
    Brow->Navigate(server.url("/page.htm"));
    // The address is compared along with readyState because the document shown before may also
    // report "complete".
    ASSERT_TRUE(run_until([&] {
      return script("location.href + ' ' + document.readyState") ==
             server.url("/page.htm") + " complete";
    }));
  }
  // A script that yields no value gives "?", which show_page's comparison treats as not loaded
  // yet, so it polls again.
  std::string script(const std::string& text) {
    return run_script(Brow->view(), text).value_or("?");
  }

  testing_support::HttpServer server;
};

TEST_F(PageCommandsTest, SelectAllThenCopyPutsThePageTextOnTheClipboard) {
  show_page("<title>Copy</title><p>First words</p><p>Second words</p>");
  auto clipboard = Gtk::Clipboard::get();
  // A known text to start from: once the clipboard holds something else, the copy has arrived.
  clipboard->set_text("left over");
  form->cmdEdit[3].clicked();
  form->cmdEdit[1].clicked();
  std::string copied;
  ASSERT_TRUE(run_until([&] {
    copied = clipboard->wait_for_text();
    return copied != "left over";
  })) << "nothing was copied";
  EXPECT_EQ(copied, "First words\n\nSecond words");
}

TEST_F(PageCommandsTest, EachTextSizeMakesTheParagraphTaller) {
  std::string words;
  // Sixty words wrap over several lines at 300px, so larger text adds height through taller lines
  // and through more of them.
  for (int i = 0; i < 60; ++i) words += "word ";
  show_page("<div style='width:300px'><p id=p style='margin:0'>" + words + "</p></div>");
  auto height = [&] {
    return std::stod(script("document.getElementById('p').getBoundingClientRect().height"));
  };
  const double page_size = height();
  std::vector<double> heights;
  for (int16_t size = 0; size < 5; ++size) {
    form->cmdText[size].clicked();
    // The engine lays the page out again in its own time.
    const double before = heights.empty() ? 0 : heights.back();
    // Size 0 has no earlier height to beat, so it must come out below the untouched page; each
    // later size must exceed the one before.
    ASSERT_TRUE(run_until([&] {
      const double now = height();
      return size == 0 ? now < page_size : now > before;
    })) << "size "
        << size << " did not grow the paragraph";
    heights.push_back(height());
  }
  // Index 2 is the middle size, and choosing it must bring back the height the page had before any
  // button was clicked.
  EXPECT_DOUBLE_EQ(heights[2], page_size);
  std::cout << "paragraph height at sizes 0-4:";
  for (double h : heights) std::cout << ' ' << h;
  std::cout << '\n';
  // The nearest values on either side of the valid range 0 to 4.
  for (int32_t outside : {-1, 5})
    EXPECT_THROW(
        Brow->ExecWB(browser::OLECMDID_ZOOM, browser::OLECMDEXECOPT_DONTPROMPTUSER, outside),
        browser::BrowserError);
}

class FindOnPageTest : public PageCommandsTest {
 protected:
  void SetUp() override {
    // A failed ASSERT inside show_page only returns from show_page, so it has to be checked here
    // to end SetUp too.
    ASSERT_NO_FATAL_FAILURE(show_page(page()));
    form->cmdFindTxt.clicked();
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
      if (auto* found = dynamic_cast<browser::FindDialog*>(window)) find = found;
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(run_until([&] { return find->get_mapped(); })) << "Ctrl+F opened no dialog";
  }
  // Finds text as the user would and waits for the dialog's answer: a count, or "not found".
  std::string find_next(const std::string& text, bool match_case) {
    find->find_what.set_text(text);
    find->match_case.set_active(match_case);
    find->find_next_button.clicked();
    // Relies on the click having replaced the previous answer before the first look. If the wait
    // times out, the text then showing is returned and the caller's comparison fails on it.
    run_until([&] {
      const std::string shown = find->result.get_text();
      return !shown.empty() && shown != kCounting;
    });
    return find->result.get_text();
  }
  // Waits until Find Next has moved the selection on from the paragraph it was in.
  std::string step_from(const std::string& paragraph) {
    find->find_next_button.clicked();
    // The count reads the same after each step, so only the selection tells that the step is done.
    // On a timeout the old paragraph comes back and shows up as a repeat in the caller's list.
    run_until([&] { return selected_paragraph() != paragraph; });
    return selected_paragraph();
  }
  std::string selected_paragraph() {
    return script("window.getSelection().anchorNode.parentElement.id");
  }
  // SetUp loads whatever this returns, so a derived fixture changes the page by overriding it.
  // Here "apple" occurs three times ignoring case, but twice in lower case, in a and c.
  virtual std::string page() const {
    return "<p id=a>apple one</p><p id=b>Apple two</p><p id=c>an apple three</p><p>pear</p>";
  }
  browser::FindDialog* find = nullptr;
};

TEST_F(FindOnPageTest, TellsHowManyMatchesThereAre) {
  // Which window the keyboard goes to is the window manager's choice; within the dialog it
  // goes to "Find what".
  EXPECT_EQ(find->get_focus(), &find->find_what);
  const struct {
    std::string text;
    bool match_case;
    std::string result;
  } cases[] = {
      {"apple", false, "3 matches"},  {"apple", true, "2 matches"}, {"Apple two", true, "1 match"},
      {"banana", false, "not found"}, {"APPLE", true, "not found"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(find_next(c.text, c.match_case), c.result) << c.text << " " << c.match_case;
}

TEST_F(FindOnPageTest, ANewPageIsCountedAfresh) {
  ASSERT_EQ(find_next("apple", false), "3 matches");
  // The same word is searched again, so a count kept from the first page would still read "3
  // matches".
  server.add("/other.htm", {"<p>one apple only</p>"});
  Brow->Navigate(server.url("/other.htm"));
  ASSERT_TRUE(run_until([&] {
    return script("location.href + ' ' + document.readyState") ==
           server.url("/other.htm") + " complete";
  }));
  EXPECT_EQ(find_next("apple", false), "1 match");
}

TEST_F(FindOnPageTest, FindNextGoesTheChosenWayRoundThePageAndKeepsTheCount) {
  ASSERT_EQ(find_next("apple", false), "3 matches");
  std::vector<std::string> visited{selected_paragraph()};
  for (int step = 0; step < 3; ++step) {
    visited.push_back(step_from(visited.back()));
    EXPECT_EQ(std::string(find->result.get_text()), "3 matches") << "after Find Next " << step + 1;
  }
  // The steps down went a, b, c and wrapped to a; one step up from a must wrap the other way, to
  // c.
  find->up.set_active(true);
  visited.push_back(step_from(visited.back()));
  EXPECT_EQ(std::string(find->result.get_text()), "3 matches") << "after Find Next up";
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c", "a", "c"}));
}

TEST_F(FindOnPageTest, ANewSearchStaysOnItsFirstMatchWhenItIsCounted) {
  const struct {
    bool up;
    std::string first;
  } cases[] = {{false, "a"}, {true, "c"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.up ? "up" : "down");
    // The page loaded afresh each time, so that the search starts where nothing is selected.
    script("window.before = 1");
    Brow->Refresh();
    // The address stays the same on a refresh, so a marker on the old window tells the two loads
    // apart: "undefined" joined to "complete" means the marker is gone and the new page is loaded.
    ASSERT_TRUE(run_until([&] {
      return script("typeof window.before + document.readyState") == "undefinedcomplete";
    }));
    find->up.set_active(c.up);
    // The selection is read only after the count is in, so a count that moved it would be noticed.
    ASSERT_EQ(find_next("apple", false), "3 matches");
    EXPECT_EQ(selected_paragraph(), c.first);
  }
}

// Some 3 MB of text, "needle" in every other paragraph: p0, p2, p4…
class LargePageFindTest : public FindOnPageTest {
 protected:
  // The handler writes to shown, which is destroyed before the base fixture, so it is disconnected
  // first. Without record_answers the connection is empty and this does nothing.
  ~LargePageFindTest() override { recording_.disconnect(); }
  std::string page() const override {
    const char* words[] = {"river", "stone", "cloud", "bright", "field"};
    std::string body;
    // Half of the 5000 paragraphs hold the word, giving 2500 matches, well past the 1000 at which
    // the dialog stops giving an exact number.
    for (int p = 0; p < 5000; ++p) {
      body += "<p id=p" + std::to_string(p) + "><b>" + std::to_string(p) + "</b> ";
      // Stepping by 7 modulo 5 moves two places each time, so paragraph 0 runs river, cloud,
      // field, stone, bright and then repeats.
      for (int w = 0; w < 100; ++w) body += std::string(words[(p + w * 7) % 5]) + " ";
      body += p % 2 == 0 ? "needle</p>\n" : "</p>\n";
    }
    return body;
  }
  // Every answer the dialog shows from now on.
  void record_answers() {
    // Clearing the label also raises this signal, so empty text is left out.
    recording_ = find->result.property_label().signal_changed().connect([this] {
      if (!find->result.get_text().empty()) shown.push_back(find->result.get_text());
    });
  }
  std::vector<std::string> shown;

 private:
  sigc::connection recording_;
};

TEST_F(LargePageFindTest, ShowsTheFirstMatchBeforeTheCountAndKeepsTheCount) {
  record_answers();
  ASSERT_EQ(find_next("needle", false), "more than 1000 matches");
  // Exactly two entries: the interim text came first and the count was shown once.
  EXPECT_EQ(shown, (std::vector<std::string>{kCounting, "more than 1000 matches"}));
  std::vector<std::string> visited{selected_paragraph()};
  for (int step = 0; step < 3; ++step) visited.push_back(step_from(visited.back()));
  EXPECT_EQ(visited, (std::vector<std::string>{"p0", "p2", "p4", "p6"}));
  EXPECT_EQ(std::string(find->result.get_text()), "more than 1000 matches");
}

}  // namespace
