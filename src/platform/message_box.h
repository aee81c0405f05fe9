// Modal message boxes with an OK button only.
#pragma once

#include <string>

namespace platform {

// Shows Prompt in a modal box titled Title, with no icon, and returns when the user closes it.
void MsgBox(const std::string& Prompt, const std::string& Title);

}  // namespace platform
