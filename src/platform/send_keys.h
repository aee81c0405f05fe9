// Keystrokes sent to the focused control as if typed, handled before the call returns.
#pragma once

#include <string>

namespace platform {

// Keys: plain characters stand for themselves; "{HOME}", "{END}", "{ENTER}", "{TAB}",
// "{ESC}", "{BACKSPACE}", "{DELETE}", "{LEFT}", "{RIGHT}", "{UP}", "{DOWN}" and "{F1}".."{F12}"
// name keys; "+" (Shift), "^" (Ctrl) and "%" (Alt) hold their modifier down for the key
// that follows; "{+}", "{^}", "{%}", "{{}" and "{}}" are those characters themselves. Each key
// goes as a press and a release to the window that has the focus, and is handled by the
// focused widget there before SendKeys returns. Throws std::invalid_argument for a text
// that is not of this notation.
void SendKeys(const std::string& Keys);

}  // namespace platform
