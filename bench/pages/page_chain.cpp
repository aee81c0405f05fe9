/*
 * Writes a folder of linked HTML pages whose content is computed from the page index alone, so
 * that repeated calls give the same bytes. WritePageChain first writes the shared style and
 * script, then an SVG and an HTML file for each index. The HTML is put together from the text,
 * table and colour helpers, and its closing script draws on the canvas and names the next page.
 */
#include "page_chain.h"

#include <cstdio>
#include <filesystem>

#include "temp_dir.h"

namespace bench {
namespace {

using testing_support::write_file;

// The narrow column keeps the content at the left, so the body's background stays bare in the
// middle of the window.
constexpr char kStyle[] =
    "body{margin:8px;font-family:serif}\n"
    ".column{width:140px;font-size:11px}\n"
    "table{border-collapse:collapse}td{border:1px solid #555;padding:1px}\n";

// The zero timeout lets the load event finish before moving on; a navigation begun during it may
// replace the history entry, and Back would then skip the page.
constexpr char kScript[] =
    "function draw(k) {\n"
    "  const c = document.getElementById('drawing').getContext('2d');\n"
    "  for (let i = 0; i < 60; i++) {\n"
    "    c.fillStyle = `hsl(${(k * 7 + i * 13) % 360}, 60%, 50%)`;\n"
    "    c.fillRect((i * 17) % 140, (i * 11) % 100, 20, 20);\n"
    "  }\n"
    "}\n"
    "// On to the next page once this one has loaded, unless it was come back to.\n"
    "function leadOn(next) {\n"
    "  addEventListener('load', () => {\n"
    "    const navigation = performance.getEntriesByType('navigation')[0];\n"
    "    if (navigation && navigation.type === 'back_forward') return;\n"
    "    setTimeout(() => { location.href = next; }, 0);\n"
    "  });\n"
    "}\n";

// Eight bytes hold the hash sign, six digits and the terminator, so rgb must not exceed 0xFFFFFF.
std::string hex_colour(unsigned long rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06lX", rgb);
  return text;
}

// Index 7 gives p007; files and links both take their names from here, so they stay in step.
std::string page_name(std::size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "p%03zu", index);
  return name;
}

std::string image(std::size_t index) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"140\" height=\"100\">\n";
  for (std::size_t i = 0; i < 120; ++i)
    svg += "<circle cx=\"" + std::to_string((i * 37 + index) % 140) + "\" cy=\"" +
           std::to_string((i * 23 + index * 3) % 100) + "\" r=\"" + std::to_string(3 + i % 9) +
           "\" fill=\"hsl(" + std::to_string((index * 11 + i * 29) % 360) + ",70%,45%)\"/>\n";
  return svg + "</svg>\n";
}

std::string text(std::size_t index) {
  std::string paragraphs;
  for (std::size_t p = 0; p < 40; ++p) {
    paragraphs += "<p>";
    // Page 1 begins with word131, word138, word145: the index shifts the sequence.
    for (std::size_t w = 0; w < 80; ++w)
      paragraphs += "word" + std::to_string((index * 131 + p * 17 + w * 7) % 997) + " ";
    paragraphs += "</p>\n";
  }
  return paragraphs;
}

std::string table(std::size_t index) {
  std::string rows = "<table>\n";
  for (std::size_t r = 0; r < 30; ++r)
    rows += "<tr><td>" + std::to_string(index) + "." + std::to_string(r) + "</td><td>" +
            std::to_string(index * r % 101) + "</td></tr>\n";
  return rows + "</table>\n";
}

std::string page(std::size_t index, std::size_t pages) {
  const std::string name = page_name(index);
  // The last page gets an empty string and ends the chain. With 300 pages, index 298 leads to
  // p299.html and index 299 nowhere.
  const std::string lead_on =
      index + 1 < pages ? "leadOn('" + page_name(index + 1) + ".html');" : "";
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Page " + std::to_string(index) +
         "</title>\n<link rel=\"stylesheet\" href=\"style.css\"><script src=\"script.js\">"
         "</script></head>\n<body style=\"background:" +
         hex_colour(PageColour(index)) + "\"><div class=\"column\">\n<h1>Page " +
         std::to_string(index) + "</h1>\n<img src=\"" + name +
         ".svg\" width=\"140\" height=\"100\" alt=\"\">\n<canvas id=\"drawing\" width=\"140\" "
         "height=\"100\"></canvas>\n" +
         text(index) + table(index) + "</div>\n<script>draw(" + std::to_string(index) + "); " +
         lead_on + "</script>\n</body></html>\n";
}

}  // namespace

// Blue climbs by 8 within each twenty pages, from 0x40 to 0xD8, so it doesn't carry into green,
// which climbs by 1 per twenty. Page 19 is 0x3040D8, page 20 is 0x304140.
unsigned long PageColour(std::size_t index) {
  return 0x304040 + ((index / 20) << 8) + (index % 20) * 8;
}

std::string WritePageChain(const std::string& folder, std::size_t pages) {
  std::filesystem::create_directories(folder);
  write_file(folder + "/style.css", kStyle);
  write_file(folder + "/script.js", kScript);
  for (std::size_t index = 0; index < pages; ++index) {
    write_file(folder + "/" + page_name(index) + ".svg", image(index));
    write_file(folder + "/" + page_name(index) + ".html", page(index, pages));
  }
  return folder + "/" + page_name(0) + ".html";
}

}  // namespace bench
