/*
 * Turns a key text into strokes, then plays them to one window as made-up GDK key events. The
 * whole text is parsed before anything is sent, so a malformed one throws with no key delivered.
 * The window is chosen once, and each event goes straight into gtk_main_do_event, so it is handled
 * before the next is built. Which modifiers are down is tracked here and written into each event.
 */
#include "platform/send_keys.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace platform {
namespace {

struct NamedKey {
  std::string_view name;
  guint keyval;
};

constexpr std::array<NamedKey, 23> kNamedKeys = {{
    {"HOME", GDK_KEY_Home},      {"END", GDK_KEY_End},       {"ENTER", GDK_KEY_Return},
    {"TAB", GDK_KEY_Tab},        {"ESC", GDK_KEY_Escape},    {"BACKSPACE", GDK_KEY_BackSpace},
    {"DELETE", GDK_KEY_Delete},  {"LEFT", GDK_KEY_Left},     {"RIGHT", GDK_KEY_Right},
    {"UP", GDK_KEY_Up},          {"DOWN", GDK_KEY_Down},     {"F1", GDK_KEY_F1},
    {"F2", GDK_KEY_F2},          {"F3", GDK_KEY_F3},         {"F4", GDK_KEY_F4},
    {"F5", GDK_KEY_F5},          {"F6", GDK_KEY_F6},         {"F7", GDK_KEY_F7},
    {"F8", GDK_KEY_F8},          {"F9", GDK_KEY_F9},         {"F10", GDK_KEY_F10},
    {"F11", GDK_KEY_F11},        {"F12", GDK_KEY_F12},
}};

struct Modifier {
  char sign;
  guint keyval;
  GdkModifierType mask;
};

constexpr std::array<Modifier, 3> kModifiers = {{
    {'+', GDK_KEY_Shift_L, GDK_SHIFT_MASK},
    {'^', GDK_KEY_Control_L, GDK_CONTROL_MASK},
    {'%', GDK_KEY_Alt_L, GDK_MOD1_MASK},
}};

// One key and the modifiers held around it, in the order their signs were written.
struct Stroke {
  std::vector<Modifier> held;
  guint keyval;
};

guint named_key(std::string_view name) {
  // A single character in braces stands for itself, which frees + or { of its special meaning.
  // Longer names must match the table in capitals: {home} throws.
  if (name.size() == 1) return gdk_unicode_to_keyval(static_cast<unsigned char>(name[0]));
  for (const NamedKey& key : kNamedKeys)
    if (key.name == name) return key.keyval;
  throw std::invalid_argument("unknown key {" + std::string(name) + "}");
}

std::vector<Stroke> parse(std::string_view keys) {
  std::vector<Stroke> strokes;
  std::vector<Modifier> held;
  while (!keys.empty()) {
    const char c = keys[0];
    if (auto modifier = std::find_if(kModifiers.begin(), kModifiers.end(),
                                     [c](const Modifier& m) { return m.sign == c; });
        modifier != kModifiers.end()) {
      held.push_back(*modifier);
      keys.remove_prefix(1);
      continue;
    }
    guint keyval = 0;
    if (c == '{') {
      // "{}}" names the closing brace itself.
      const auto close = keys.find('}', keys.size() > 2 && keys[1] == '}' ? 2 : 1);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in keys");
      // For {}} the search starts at 2, so close is 2 and the name is the one brace; for {TAB}
      // close is 4 and the name has 3 characters.
      keyval = named_key(keys.substr(1, close - 1));
      keys.remove_prefix(close + 1);
    } else {
      keyval = gdk_unicode_to_keyval(static_cast<unsigned char>(c));
      keys.remove_prefix(1);
    }
    strokes.push_back({std::move(held), keyval});
    // A moved-from vector has no certain contents, so it is emptied: a modifier holds for one key
    // only.
    held.clear();
  }
  if (!held.empty()) throw std::invalid_argument("a modifier with no key after it");
  return strokes;
}

GtkWindow* focused_window() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->is_active()) return window->gobj();
  // A window that has not been given the display's focus yet still knows its focus widget.
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_visible() && window->get_focus()) return window->gobj();
  // SendKeys takes this as nowhere to type and drops the strokes without an error.
  return nullptr;
}

void deliver(GtkWindow* window, GdkEventType type, guint keyval, guint state, bool is_modifier) {
  GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(window));
  if (!target) return;
  std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> event(gdk_event_new(type), &gdk_event_free);
  GdkEventKey& key = event->key;
  // gdk_event_free drops a reference to the window, so the event needs one of its own.
  key.window = GDK_WINDOW(g_object_ref(target));
  key.send_event = FALSE;
  key.time = GDK_CURRENT_TIME;
  key.state = state;
  key.keyval = keyval;
  key.is_modifier = is_modifier;

  GdkDisplay* display = gdk_window_get_display(target);
  GdkKeymapKey* entries = nullptr;
  gint count = 0;
  // The first keymap entry supplies the keycode and group; with none, the event goes out with its
  // keyval alone.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &entries,
                                        &count) &&
      count > 0) {
    key.hardware_keycode = static_cast<guint16>(entries[0].keycode);
    key.group = static_cast<guint8>(entries[0].group);
  }
  g_free(entries);
  gdk_event_set_device(event.get(), gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  gtk_main_do_event(event.get());
}

}  // namespace

void SendKeys(const std::string& Keys) {
  const std::vector<Stroke> strokes = parse(Keys);
  GtkWindow* window = focused_window();
  if (!window) return;
  for (const Stroke& stroke : strokes) {
    guint state = 0;
    for (const Modifier& modifier : stroke.held) {
      // State is what was down before the event, as with a real keyboard: for ^a the Control press
      // carries 0, while both events of the a and the Control release carry Control.
      deliver(window, GDK_KEY_PRESS, modifier.keyval, state, true);
      state |= modifier.mask;
    }
    deliver(window, GDK_KEY_PRESS, stroke.keyval, state, false);
    deliver(window, GDK_KEY_RELEASE, stroke.keyval, state, false);
    for (auto it = stroke.held.rbegin(); it != stroke.held.rend(); ++it) {
      deliver(window, GDK_KEY_RELEASE, it->keyval, state, true);
      state &= ~static_cast<guint>(it->mask);
    }
  }
}

}  // namespace platform
