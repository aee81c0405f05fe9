#include "x_input.h"

#include <gtkmm/window.h>

#include <gdk/gdkx.h>

#include <stdexcept>

namespace testing_support {
namespace {

void xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gint status = 0;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                    nullptr, &status, &error) ||
      !g_spawn_check_wait_status(status, nullptr)) {
    const std::string reason = error ? error->message : "it failed";
    if (error) g_error_free(error);
    throw std::runtime_error("xdotool " + arguments[1] + ": " + reason);
  }
}

}  // namespace

WindowId XWindowOf(Gtk::Window& window) {
  return gdk_x11_window_get_xid(window.get_window()->gobj());
}

void XKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"key", "--delay", "30"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  xdotool(arguments);
}

void XType(const std::string& text) { xdotool({"type", "--delay", "20", text}); }

void XClick(WindowId window, int x, int y, int button, const std::string& modifiers) {
  const std::string id = std::to_string(window);
  // The X server handles the move before the click that follows it.
  std::vector<std::string> arguments = {"mousemove", "--window", id,
                                        std::to_string(x), std::to_string(y)};
  if (!modifiers.empty()) arguments.insert(arguments.end(), {"keydown", modifiers});
  arguments.insert(arguments.end(), {"click", std::to_string(button)});
  if (!modifiers.empty()) arguments.insert(arguments.end(), {"keyup", modifiers});
  xdotool(arguments);
}

void XFocus(WindowId window) { xdotool({"windowfocus", "--sync", std::to_string(window)}); }

}  // namespace testing_support
