/*
 * Gives the window its dense look through a style sheet, and paints a focus ring by hand on a
 * control that the sheet cannot serve. Both rings take the theme's selection colour and are 2
 * pixels wide, so a change to one needs the same change in the other. The sheet's rules apply only
 * at or below a widget named Form1.
 */
#include "app/window_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace app {
namespace {

// Themes size controls for touch and large fonts; this window's layout was drawn for
// small, dense controls, so the theme's minimums and paddings give way to the rectangles.
constexpr char kStyle[] = R"css(
#Form1 { font-size: 7.5pt; }
#Form1 button, #Form1 entry, #Form1 combobox, #Form1 combobox button,
#Form1 progressbar, #Form1 progressbar trough, #Form1 progressbar progress {
  min-height: 0;
  min-width: 0;
}
#Form1 button { padding: 0 2px; }
#Form1 entry { padding: 0 3px; }
#Form1 combobox entry { padding: 0 3px; }
#Form1 combobox button { padding: 0 2px; }
#Form1 frame > label { margin: 0 4px; }
#Form1 combobox { -GtkComboBox-appears-as-list: true; }
#Form1 progressbar trough, #Form1 progressbar progress { min-height: 13px; }
/* The theme's own ring is a faint dotted line; this one is drawn inside the rectangle. The
   page's ring is drawn over it by hand: with an outline in the page's style, each Back and
   Forward took the engine some 25 ms more to show the page. */
#Form1 button:focus {
  outline-color: @theme_selected_bg_color;
  outline-style: solid;
  outline-width: 2px;
  outline-offset: -2px;
}
#Form1 entry:focus { box-shadow: inset 0 0 0 2px @theme_selected_bg_color; }
)css";

}  // namespace

void InstallWindowStyle() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(kStyle);
  // Application priority puts these rules above the theme's. The screen keeps its own reference to
  // the provider, so the local one may go.
  Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), provider,
                                             GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Each call connects one more handler, so call it once per control. The handler holds a plain
// reference, which is sound because it hangs on that control's own signal.
void DrawFocusRingOver(Gtk::Widget& control) {
  control.signal_draw().connect(
      [&control](const Cairo::RefPtr<Cairo::Context>& cr) {
        Gdk::RGBA colour;
        // Without visible focus, or in a theme that does not define the colour, no ring is drawn.
        if (!control.has_visible_focus() ||
            !control.get_style_context()->lookup_color("theme_selected_bg_color", colour))
          return false;
        constexpr double kWidth = 2;
        cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(),
                            colour.get_alpha());
        cr->set_line_width(kWidth);
        // A stroke lies half on each side of its path, so the path is set in by 1: a control 100
        // wide gets a path from 1 to 99 and a ring that covers 0 to 2 and 98 to 100, with nothing
        // clipped.
        cr->rectangle(kWidth / 2, kWidth / 2, control.get_allocated_width() - kWidth,
                      control.get_allocated_height() - kWidth);
        cr->stroke();
        // False lets further draw handlers run.
        return false;
      },
      true);
}

}  // namespace app
