// A big page made up on the spot, always the same: the single-page edition of a large
// manual, as the Node.js API documentation's all.html is (about 4 MB). A table of contents
// links to every heading; each section has headings with anchors, paragraphs with inline
// code and links to other sections, tables of options and code blocks marked up for
// highlighting.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

inline constexpr char kBigPageTitle[] = "Manual, all in one page";

// The page, as soon as it holds at least size bytes.
std::string BigPage(std::size_t size);

}  // namespace bench
