// The start page that the program writes at start-up, shows, and deletes at shut-down.
#pragma once

#include <string>

namespace app {

// The application folder joined directly with "/Blank.htm", nothing added or removed at
// the seam: the root folder "/" gives "//Blank.htm".
std::string StartPagePath(const std::string& app_folder);

// The page's 21 lines, each ended by CR LF.
std::string StartPageText();

// Writes the start page into app_folder: to a new file first, then renamed over the old
// one, so that the engine never reads half a page and a planted link is replaced, not
// followed. Throws platform::FileError when it cannot.
void LoadPage(const std::string& app_folder);

// Removes the start page. Throws platform::FileError when it cannot.
void DeletePage(const std::string& app_folder);

}  // namespace app
