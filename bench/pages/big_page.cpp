/*
 * Builds an HTML page in memory, adding whole sections until the wanted size is reached. Each
 * round adds a section to the body and its links to the contents list; the two grow in separate
 * strings because the contents come first in the page, yet are complete only after the last
 * section. One word generator is passed by reference through all the body helpers, so adding,
 * dropping or moving a single draw changes the text that follows it.
 */
#include "big_page.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace bench {
namespace {

// The words go into text and attributes unescaped, so none may hold a character that is special in
// HTML.
constexpr std::array<std::string_view, 32> kWords = {
    "buffer",  "stream", "event",    "callback", "promise", "module",  "socket",   "handle",
    "options", "signal", "encoding", "request",  "process", "timeout", "listener", "chunk",
    "returns", "string", "object",   "emitted",  "default", "value",   "when",     "the",
    "is",      "a",      "of",       "to",       "and",     "if",      "this",     "with"};

constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:0 2em}pre{background:#f4f4f4;padding:1em;overflow:auto}"
    ".keyword{color:#a626a4}.string{color:#50a14f}.call{color:#4078f2}"
    ".comment{color:#999;font-style:italic}table{border-collapse:collapse}"
    "td,th{border:1px solid #ccc;padding:2px 6px}";

constexpr std::array<std::string_view, 8> kKeywords = {"const", "let",   "function", "return",
                                                       "await", "async", "new",      "if"};

// Words picked by a fixed sequence, so that every run makes the same page.
class Words {
 public:
  std::string_view next() { return kWords[step() % kWords.size()]; }
  std::string_view keyword() { return kKeywords[step() % kKeywords.size()]; }
  // The multiplication wraps at 32 bits, which unsigned arithmetic allows. The upper half is
  // returned because the low bits repeat quickly: the lowest five come round again within 32
  // steps, so without the shift the choice among 32 words would be a short cycle.
  std::uint32_t step() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 16;
  }

 private:
  std::uint32_t state_ = 2024;
};

// Headings and links both take their names from here, so they stay in step. Part 0 is the
// section's own heading. The underscore keeps section 1, part 12 (s1_12) apart from section 11,
// part 2 (s11_2).
std::string anchor(std::size_t section, std::size_t part) {
  return "s" + std::to_string(section) + "_" + std::to_string(part);
}

// Links go to sections already made.
void add_paragraph(std::string& page, Words& words, std::size_t section) {
  page += "<p>";
  for (int i = 0; i < 60; ++i) {
    // About one round in twelve gives a code span and one in twelve a link; the rest are plain
    // words.
    const std::uint32_t kind = words.step() % 12;
    if (kind == 0) {
      page += "<code>" + std::string(words.next()) + "." + std::string(words.next()) + "()</code> ";
    } else if (kind == 1) {
      // The added 1 lets a section link to itself and keeps the divisor above zero in section 0,
      // where each link goes to s0_0.
      const std::size_t target = words.step() % (section + 1);
      page += "<a href=\"#" + anchor(target, 0) + "\">" + std::string(words.next()) + "</a> ";
    } else {
      page += std::string(words.next()) + " ";
    }
  }
  page += "</p>\n";
}

void add_code_block(std::string& page, Words& words) {
  page += "<pre><code class=\"language-js\">";
  for (int line = 0; line < 12; ++line) {
    page += "<span class=\"keyword\">" + std::string(words.keyword()) + "</span> " +
            std::string(words.next()) + " = <span class=\"call\">" + std::string(words.next()) +
            "</span>(<span class=\"string\">'" + std::string(words.next()) +
            "'</span>); <span class=\"comment\">// " + std::string(words.next()) + " " +
            std::string(words.next()) + "</span>\n";
  }
  page += "</code></pre>\n";
}

void add_table(std::string& page, Words& words) {
  page += "<table><tr><th>Option</th><th>Type</th><th>Default</th></tr>\n";
  for (int row = 0; row < 6; ++row) {
    // Drawn once and kept, because the link's target and its label must name the same type.
    const std::string type(words.next());
    page += "<tr><td><code>" + std::string(words.next()) + "</code></td><td><a href=\"#type_" +
            type + "\">&lt;" + type + "&gt;</a></td><td><code>" + std::string(words.next()) +
            "</code></td></tr>\n";
  }
  page += "</table>\n";
}

void add_section(std::string& page, Words& words, std::size_t section) {
  page += "<section><h2 id=\"" + anchor(section, 0) + "\">Module " + std::to_string(section) +
          ": " + std::string(words.next()) + "</h2>\n";
  for (std::size_t part = 1; part <= 6; ++part) {
    page += "<h3 id=\"" + anchor(section, part) + "\"><code>" + std::string(words.next()) + "." +
            std::string(words.next()) + "(" + std::string(words.next()) +
            ")</code> <a class=\"mark\" href=\"#" + anchor(section, part) + "\">#</a></h3>\n";
    add_paragraph(page, words, section);
    // Parts 2, 4 and 6 get a table, so a section has three.
    if (part % 2 == 0) add_table(page, words);
    add_code_block(page, words);
    add_paragraph(page, words, section);
  }
  page += "</section>\n";
}

// An entry of the contents list: the section and each of its headings.
void add_contents_entry(std::string& contents, std::size_t section) {
  contents +=
      "<li><a href=\"#" + anchor(section, 0) + "\">Module " + std::to_string(section) + "</a><ul>";
  // The range must match the parts made in add_section, or links and headings no longer pair up.
  for (std::size_t part = 1; part <= 6; ++part)
    contents +=
        "<li><a href=\"#" + anchor(section, part) + "\">" + anchor(section, part) + "</a></li>";
  contents += "</ul></li>\n";
}

}  // namespace

std::string BigPage(std::size_t size) {
  const std::string title(kBigPageTitle);
  const std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + title +
      "</title>\n<style>" + kStyle + "</style></head><body>\n<h1>" + title + "</h1>\n<nav><ul>\n";
  const std::string tail = "</body></html>\n";
  Words words;
  std::string contents, body;
  // The size is checked between sections, so the page can run past it by up to about a section.
  // The list's closing tags are not counted, which only makes the page longer. A size no larger
  // than head and tail together gives a page without sections.
  for (std::size_t section = 0; head.size() + contents.size() + body.size() + tail.size() < size;
       ++section) {
    add_contents_entry(contents, section);
    add_section(body, words, section);
  }
  return head + contents + "</ul></nav>\n" + body + tail;
}

}  // namespace bench
