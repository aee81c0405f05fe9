// What the window's file check makes of a failed look at a file's stamp.
#pragma once

#include <string>

namespace app {

// File not found, device unavailable and path not found all mean that the file is not there.
bool IsMissingFileError(int Number);

// The text of the "Error" box: the number, then a line feed and a carriage return in that
// order, one space and the error's message.
std::string FileErrorPrompt(int Number, const std::string& Description);

}  // namespace app
