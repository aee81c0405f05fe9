// The mapping from the toolkit's key events to the Windows-style key codes of
// platform/virtual_key_codes.h.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/virtual_key_codes.h"

typedef struct _GdkEventKey GdkEventKey;

namespace platform {

// The key's code: the same for a key whatever the modifiers held ("!" on the 1 key gives
// 49, "a" and "A" give 65); 0 for a key without one.
int16_t KeyCode(const GdkEventKey& Event);

// The modifiers held during the key event, as vbShiftMask | vbCtrlMask | vbAltMask.
int16_t ShiftState(const GdkEventKey& Event);

// The character code a key press gives (13 for Enter, 8 for Backspace, 1 to 26 for Ctrl
// with a letter), or nothing for a key that gives no character.
std::optional<int16_t> KeyAscii(const GdkEventKey& Event);

}  // namespace platform
