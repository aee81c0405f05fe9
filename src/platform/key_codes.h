// Windows-style key codes, as the window's key handlers see them, and the mapping from the
// toolkit's key events to them.
#pragma once

#include <cstdint>
#include <optional>

typedef struct _GdkEventKey GdkEventKey;

namespace platform {

inline constexpr int16_t vbKeyBack = 8;
inline constexpr int16_t vbKeyTab = 9;
inline constexpr int16_t vbKeyClear = 12;
inline constexpr int16_t vbKeyReturn = 13;
inline constexpr int16_t vbKeyShift = 16;
inline constexpr int16_t vbKeyControl = 17;
inline constexpr int16_t vbKeyMenu = 18;
inline constexpr int16_t vbKeyEscape = 27;
inline constexpr int16_t vbKeySpace = 32;
inline constexpr int16_t vbKeyEnd = 35;
inline constexpr int16_t vbKeyHome = 36;
inline constexpr int16_t vbKeyLeft = 37;
inline constexpr int16_t vbKeyUp = 38;
inline constexpr int16_t vbKeyRight = 39;
inline constexpr int16_t vbKeyDown = 40;
inline constexpr int16_t vbKeyDelete = 46;

// The Shift argument of the key events: which modifiers are held.
inline constexpr int16_t vbShiftMask = 1;
inline constexpr int16_t vbCtrlMask = 2;
inline constexpr int16_t vbAltMask = 4;

// The key's code: the same for a key whatever the modifiers held ("!" on the 1 key gives
// 49, "a" and "A" give 65); 0 for a key without one.
int16_t KeyCode(const GdkEventKey& Event);

// The modifiers held during the key event, as vbShiftMask | vbCtrlMask | vbAltMask.
int16_t ShiftState(const GdkEventKey& Event);

// The character code a key press gives (13 for Enter, 8 for Backspace, 1 to 26 for Ctrl
// with a letter), or nothing for a key that gives no character.
std::optional<int16_t> KeyAscii(const GdkEventKey& Event);

}  // namespace platform
