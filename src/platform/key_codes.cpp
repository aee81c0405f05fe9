/*
 * Turns GDK key events into Windows-style key codes, modifier bits and character codes. KeyCode
 * looks for the event's keyval in a table of named keys, then works out a code from what the key
 * types without modifiers, and last from the event's own keyval. ShiftState and KeyAscii use
 * neither the tables nor the keymap, only the event's keyval and state. Nothing is kept between
 * calls.
 */
#include "platform/key_codes.h"

#include <gdk/gdk.h>

#include <array>

namespace platform {
namespace {

// Matched on the whole keyval, so left, right and keypad variants of a key each need an entry.
struct NamedCode {
  guint keyval;
  int16_t code;
};

// Keys whose code does not follow from the character they type.
constexpr std::array<NamedCode, 52> kNamedCodes = {{
    {GDK_KEY_BackSpace, vbKeyBack},   {GDK_KEY_Tab, vbKeyTab},
    {GDK_KEY_ISO_Left_Tab, vbKeyTab}, {GDK_KEY_KP_Tab, vbKeyTab},
    {GDK_KEY_Clear, vbKeyClear},      {GDK_KEY_KP_Begin, vbKeyClear},
    {GDK_KEY_Return, vbKeyReturn},    {GDK_KEY_KP_Enter, vbKeyReturn},
    {GDK_KEY_ISO_Enter, vbKeyReturn}, {GDK_KEY_Shift_L, vbKeyShift},
    {GDK_KEY_Shift_R, vbKeyShift},    {GDK_KEY_Control_L, vbKeyControl},
    {GDK_KEY_Control_R, vbKeyControl}, {GDK_KEY_Alt_L, vbKeyMenu},
    {GDK_KEY_Alt_R, vbKeyMenu},       {GDK_KEY_Meta_L, vbKeyMenu},
    {GDK_KEY_Meta_R, vbKeyMenu},      {GDK_KEY_Pause, 19},
    {GDK_KEY_Caps_Lock, 20},          {GDK_KEY_Escape, vbKeyEscape},
    {GDK_KEY_space, vbKeySpace},      {GDK_KEY_KP_Space, vbKeySpace},
    {GDK_KEY_Page_Up, 33},            {GDK_KEY_KP_Page_Up, 33},
    {GDK_KEY_Page_Down, 34},          {GDK_KEY_KP_Page_Down, 34},
    {GDK_KEY_End, vbKeyEnd},          {GDK_KEY_KP_End, vbKeyEnd},
    {GDK_KEY_Home, vbKeyHome},        {GDK_KEY_KP_Home, vbKeyHome},
    {GDK_KEY_Left, vbKeyLeft},        {GDK_KEY_KP_Left, vbKeyLeft},
    {GDK_KEY_Up, vbKeyUp},            {GDK_KEY_KP_Up, vbKeyUp},
    {GDK_KEY_Right, vbKeyRight},      {GDK_KEY_KP_Right, vbKeyRight},
    {GDK_KEY_Down, vbKeyDown},        {GDK_KEY_KP_Down, vbKeyDown},
    {GDK_KEY_Print, 44},              {GDK_KEY_Insert, 45},
    {GDK_KEY_KP_Insert, 45},          {GDK_KEY_Delete, vbKeyDelete},
    {GDK_KEY_KP_Delete, vbKeyDelete}, {GDK_KEY_Super_L, 91},
    {GDK_KEY_Super_R, 92},            {GDK_KEY_Menu, 93},
    {GDK_KEY_KP_Multiply, 106},       {GDK_KEY_KP_Add, 107},
    {GDK_KEY_KP_Separator, 108},      {GDK_KEY_KP_Subtract, 109},
    {GDK_KEY_KP_Decimal, 110},        {GDK_KEY_KP_Divide, 111},
}};

// Punctuation keys of a US keyboard, by the character they type unshifted.
constexpr std::array<std::pair<char, int16_t>, 11> kPunctuationCodes = {{
    {';', 186}, {'=', 187}, {',', 188}, {'-', 189}, {'.', 190}, {'/', 191},
    {'`', 192}, {'[', 219}, {'\\', 220}, {']', 221}, {'\'', 222},
}};

// What the same key types with no modifier held: "1" for the key that gave "!".
guint unmodified_keyval(const GdkEventKey& event) {
  guint keyval = 0;
  // The event's group is passed on, so the layout in use still decides; only the modifiers are
  // dropped, Num Lock among them.
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (keymap && gdk_keymap_translate_keyboard_state(keymap, event.hardware_keycode,
                                                    GdkModifierType(0), event.group, &keyval,
                                                    nullptr, nullptr, nullptr))
    return keyval;
  // Without a keymap or a translation, the keyval as typed is the best there is.
  return event.keyval;
}

int16_t code_of_character(guint keyval) {
  // The function keyvals are consecutive, so F5 gives 112 + 4 = 116.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
    return static_cast<int16_t>(112 + (keyval - GDK_KEY_F1));
  // Keypad digits get 96 to 105, apart from the 48 to 57 of the main row.
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
    return static_cast<int16_t>(96 + (keyval - GDK_KEY_KP_0));
  // Raised to upper case first, so "a" and "A" both give 65.
  const gunichar c = gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<int16_t>(c);
  for (const auto& [character, code] : kPunctuationCodes)
    if (c == static_cast<gunichar>(character)) return code;
  // Zero makes KeyCode try its next source.
  return 0;
}

}  // namespace

int16_t KeyCode(const GdkEventKey& Event) {
  for (const NamedCode& named : kNamedCodes)
    if (named.keyval == Event.keyval) return named.code;
  // The fallback serves keypad digits: with Num Lock on, the 1 key arrives as KP_1 but can
  // translate to KP_End without modifiers, which gives 0 here; the event's own keyval then gives
  // 97.
  const int16_t code = code_of_character(unmodified_keyval(Event));
  return code != 0 ? code : code_of_character(Event.keyval);
}

int16_t ShiftState(const GdkEventKey& Event) {
  // Other state bits, such as Caps Lock, are left out.
  int16_t shift = 0;
  if (Event.state & GDK_SHIFT_MASK) shift |= vbShiftMask;
  if (Event.state & GDK_CONTROL_MASK) shift |= vbCtrlMask;
  if (Event.state & GDK_MOD1_MASK) shift |= vbAltMask;
  return shift;
}

std::optional<int16_t> KeyAscii(const GdkEventKey& Event) {
  // Tested before the modifiers, so Ctrl+Enter still gives 13.
  switch (Event.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return vbKeyReturn;
    case GDK_KEY_BackSpace:
      return vbKeyBack;
    case GDK_KEY_Escape:
      return vbKeyEscape;
    default:
      break;
  }
  if (Event.state & GDK_MOD1_MASK) return std::nullopt;
  const gunichar c = gdk_keyval_to_unicode(Event.keyval);
  if (Event.state & GDK_CONTROL_MASK) {
    // Upper case first, so Ctrl+C gives 67 - 65 + 1 = 3 with or without Shift.
    const gunichar letter = g_unichar_toupper(c);
    if (letter >= 'A' && letter <= 'Z') return static_cast<int16_t>(letter - 'A' + 1);
    return std::nullopt;
  }
  if (c == 0 || g_unichar_iscntrl(c)) return std::nullopt;
  return static_cast<int16_t>(c);
}

}  // namespace platform
