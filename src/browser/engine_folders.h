// The user's folders that the engine's sandbox binds into the page's process, settled before
// the engine reads them. Bubblewrap gives up on a folder it is told to bind that lies under a
// regular file or that it may not look into, and the engine then ends the whole program.
#pragma once

#include <string>
#include <vector>

namespace browser {

// Makes the user's cache, data and runtime folders where they are missing. Each one that
// cannot be made or written is replaced, for this run only, by a private folder that goes
// when the program ends. Also gives GStreamer's registry a folder of Quillmere's own, since
// without one the sandbox binds the user's whole cache folder writable into the page's
// process. Call it first in main, before any other thread runs and before GLib is asked for
// any of these folders.
void PrepareEngineFolders();

// The user's folders that could not be used, each with why ("/x/cache (Not a directory)");
// empty when all could.
const std::vector<std::string>& UnusableUserFolders();

// Makes folder with its parents (mode 0700); true when it is then a folder this user may
// write into. Otherwise reason says why not.
bool MakeUsableFolder(const std::string& folder, std::string& reason);

}  // namespace browser
