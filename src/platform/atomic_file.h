// Replacing a file in one step, so that a reader or a crash never meets it half written.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <system_error>

namespace platform {

// Puts contents at path by way of a new file in the same folder, flushed to disk and then
// renamed over path: the old file stays whole until the new one is complete, and the
// rename itself reaches the disk too. Whatever is at path is replaced, a symbolic link
// included, so a caller that means a link's target passes the target's path. A new file
// gets mode, less the umask. Nothing on success, else the cause as an errno value.
[[nodiscard]] std::error_code ReplaceFile(const std::string& path, std::string_view contents,
                                          mode_t mode);

}  // namespace platform
