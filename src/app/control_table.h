// Every control of the main window: its kind, container, caption, rectangle, tab index and
// state at creation. The window is built by walking this table.
#pragma once

#include <array>
#include <string_view>

#include "app/control_area.h"

namespace Gtk {
class Widget;
}

namespace app {

class Form1;

enum class ControlKind { Frame, CommandButton, TextBox, Label, AutoSizeLabel, ComboBox, Browser, ProgressBar };

struct ControlSpec {
  std::string_view name;
  ControlKind kind;
  std::string_view container;  // "Form1" or the name of a frame
  std::string_view caption;
  int left, top, width, height;  // twips, from the container's top-left corner
  int tab_index;
  bool enabled;
  Gtk::Widget& (*control)(Form1&);
};

inline constexpr int kTwipsPerPixel = 15;
inline constexpr std::string_view kForm = "Form1";

// The client area: 8400 x 7005 twips.
inline constexpr int kClientWidth = 560;
inline constexpr int kClientHeight = 467;

Rect pixels(const ControlSpec& spec);

// CommonDialog1 has no shape on the window and so no row here.
extern const std::array<ControlSpec, 28> kControls;

}  // namespace app
