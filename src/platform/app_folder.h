// Where the program keeps the files it writes next to itself.
#pragma once

#include <string>

namespace platform {

// The folder of the running executable ("/" for the root, else without a trailing
// separator). When the user may not write there, as in a system-wide install, a per-user
// folder stands in for it: $XDG_CACHE_HOME/Quillmere (~/.cache/Quillmere), mode 0700.
std::string AppPath();

}  // namespace platform
