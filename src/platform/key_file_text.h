// The text of a settings file read into a GLib key file, as far as it can be read.
#pragma once

#include <glib.h>

#include <string_view>

namespace platform {

// Loads text into values, which is empty beforehand, and says whether the text was read
// whole, as it stands. Damage costs only what it touches: bytes that are not UTF-8 become
// U+FFFD, a UTF-8 byte-order mark is passed over, and so are lines that are neither blank,
// a comment, a group header nor a key, and keys under no group or under a broken header.
bool ReadKeyFileText(std::string_view text, GKeyFile* values);

}  // namespace platform
