// The user's folders that the engine's sandbox binds into the page's process, settled before
// the engine reads them.
#pragma once

namespace browser {

// Gives GStreamer's registry a folder of Quillmere's own, since without one the sandbox binds
// the user's whole cache folder writable into the page's process. Call it first in main,
// before any other thread runs and before GLib is asked for any of the user's folders.
void PrepareEngineFolders();

}  // namespace browser
