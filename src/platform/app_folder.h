// Where the program keeps the files it writes next to itself.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable ("/" for the root, else without a trailing
// separator). When the user may not write there, as in a system-wide install, a per-user
// folder stands in for it: $XDG_RUNTIME_DIR/Quillmere, or $XDG_CACHE_HOME/Quillmere where
// XDG_RUNTIME_DIR is not set, made with mode 0700. The page's process may write into
// neither. Throws FileError when that folder cannot be made, or when it belongs to another
// user or others may write to it.
std::string AppPath();

}  // namespace platform
