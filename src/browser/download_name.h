// The name a download is offered under in the save dialog.
#pragma once

#include <string>
#include <string_view>

namespace browser {

// The last part of the name the site suggests, without control characters, so that a
// suggestion can never point into another folder; "download" when nothing usable is left.
std::string SafeFileName(std::string_view suggested);

}  // namespace browser
