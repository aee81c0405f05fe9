// A chain of ordinary pages in a folder, each of which leads on to the next as soon as it
// has loaded, so that one address sent to a browser makes it load them all, one after the
// other, in one window. A page come back to (Back, Forward) stays.
//
// Each page has text, a table, an image file of its own, a drawing made by its script, and
// the chain's one style sheet and script; its background has a colour of its own, which a
// centred window shows in the middle of the screen, where the page puts nothing else.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Writes pages pages into folder; the path of the first.
std::string WritePageChain(const std::string& folder, std::size_t pages);

// The background colour of page index (from 0), as 0xRRGGBB.
unsigned long PageColour(std::size_t index);

}  // namespace bench
