/*
 * Checks how GDK key events turn into three separate values: a key code, a shift state and, where
 * the key gives one, a character. A helper builds each event from a keyval and a modifier mask by
 * looking up the hardware key in the display's keymap, and a table then passes the event to
 * KeyCode, ShiftState and KeyAscii. A default display is needed, and the row for "!" holds only on
 * a keymap that has it on the 1 key.
 */
#include "platform/key_codes.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A key event as the keyboard gives it: the key that types keyval, with modifiers held.
GdkEventKey key_event(guint keyval, guint state) {
  GdkEventKey event{};
  event.type = GDK_KEY_PRESS;
  event.keyval = keyval;
  event.state = state;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  // When no key types keyval, the hardware code and group stay 0 from the initialisation above.
  // The first key found is taken; its level is left out, as Shift is told through state.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        keyval, &keys, &count) &&
      count > 0) {
    event.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event.group = static_cast<guint8>(keys[0].group);
  }
  // GDK allocates the array for the caller to free; g_free accepts the null that is left when
  // nothing was found.
  g_free(keys);
  return event;
}

TEST(KeyCodes, KeysGiveWindowsCodesShiftStatesAndCharacters) {
  constexpr guint kShift = GDK_SHIFT_MASK, kCtrl = GDK_CONTROL_MASK, kAlt = GDK_MOD1_MASK;
  // The code belongs to the key, not the character: "a" and "A" both give 65, and "!" gives 49
  // like "1". Shift counts 1, Control 2 and Alt 4. An event's state holds the modifiers from
  // before it, so the left Shift row, with state 0, expects shift 0. No character is nullopt
  // rather than 0, and Ctrl+C gives 3.
  const struct {
    const char* name;
    guint keyval, state;
    int16_t code, shift;
    std::optional<int16_t> ascii;
  } cases[] = {
      {"Return", GDK_KEY_Return, 0, 13, 0, 13},
      {"Shift+Return", GDK_KEY_Return, kShift, 13, 1, 13},
      {"keypad Enter", GDK_KEY_KP_Enter, 0, 13, 0, 13},
      {"a", GDK_KEY_a, 0, 65, 0, 'a'},
      {"A", GDK_KEY_A, kShift, 65, 1, 'A'},
      {"1", GDK_KEY_1, 0, 49, 0, '1'},
      {"! on the 1 key", GDK_KEY_exclam, kShift, 49, 1, '!'},
      {"Backspace", GDK_KEY_BackSpace, 0, 8, 0, 8},
      {"Tab", GDK_KEY_Tab, 0, 9, 0, std::nullopt},
      {"Clear", GDK_KEY_Clear, 0, 12, 0, std::nullopt},
      {"Shift", GDK_KEY_Shift_L, 0, 16, 0, std::nullopt},
      {"right Shift", GDK_KEY_Shift_R, kShift, 16, 1, std::nullopt},
      {"Control", GDK_KEY_Control_L, 0, 17, 0, std::nullopt},
      {"Escape", GDK_KEY_Escape, 0, 27, 0, 27},
      {"space", GDK_KEY_space, 0, 32, 0, ' '},
      {"End", GDK_KEY_End, 0, 35, 0, std::nullopt},
      {"Shift+End", GDK_KEY_End, kShift, 35, 1, std::nullopt},
      {"Home", GDK_KEY_Home, 0, 36, 0, std::nullopt},
      {"Left", GDK_KEY_Left, 0, 37, 0, std::nullopt},
      {"Up", GDK_KEY_Up, 0, 38, 0, std::nullopt},
      {"Right", GDK_KEY_Right, 0, 39, 0, std::nullopt},
      {"Down", GDK_KEY_Down, 0, 40, 0, std::nullopt},
      {"Alt+Down", GDK_KEY_Down, kAlt, 40, 4, std::nullopt},
      {"Delete", GDK_KEY_Delete, 0, 46, 0, std::nullopt},
      {"keypad 5", GDK_KEY_KP_5, 0, 101, 0, '5'},
      {"F5", GDK_KEY_F5, 0, 116, 0, std::nullopt},
      {"Ctrl+C", GDK_KEY_c, kCtrl, 67, 2, 3},
      {"Alt+A", GDK_KEY_a, kAlt, 65, 4, std::nullopt},
      {"comma", GDK_KEY_comma, 0, 188, 0, ','},
      {"period", GDK_KEY_period, 0, 190, 0, '.'},
      {"slash", GDK_KEY_slash, 0, 191, 0, '/'},
      {"é, no key of its own", GDK_KEY_eacute, 0, 0, 0, 0xe9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GdkEventKey event = key_event(c.keyval, c.state);
    EXPECT_EQ(platform::KeyCode(event), c.code);
    EXPECT_EQ(platform::ShiftState(event), c.shift);
    EXPECT_EQ(platform::KeyAscii(event), c.ascii);
  }
}

}  // namespace
