#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "form_fixture.h"

namespace {

using testing_support::FormTest;

struct Colour {
  int red, green, blue;
};

Colour theme_focus_colour(Gtk::Widget& widget) {
  Gdk::RGBA rgba;
  EXPECT_TRUE(widget.get_style_context()->lookup_color("theme_selected_bg_color", rgba));
  return {rgba.get_red_u() >> 8, rgba.get_green_u() >> 8, rgba.get_blue_u() >> 8};
}

// Whether the top edge of the control, in the middle and a few pixels deep, shows the colour
// on the screen.
bool top_edge_shows(app::Form1& form, Gtk::Widget& control, Colour colour) {
  int x = 0, y = 0;
  control.translate_coordinates(form, control.get_allocated_width() / 2, 0, x, y);
  auto pixels = Gdk::Pixbuf::create(form.get_window(), x, y, 1, 4);
  if (!pixels) return false;
  const guint8* row = pixels->get_pixels();
  for (int depth = 0; depth < 4; ++depth, row += pixels->get_rowstride())
    if (std::abs(row[0] - colour.red) <= 1 && std::abs(row[1] - colour.green) <= 1 &&
        std::abs(row[2] - colour.blue) <= 1)
      return true;
  return false;
}

// Every kind of control, the page included, shows the focus in the theme's focus colour
// around its edge, and only while it has the focus.
TEST_F(FormTest, TheControlWithTheFocusIsRingedInTheThemesFocusColour) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->set_focus_visible(true);
  const Colour focus = theme_focus_colour(*form);
  const struct {
    const char* what;
    Gtk::Widget* control;
  } controls[] = {
      {"a button", &form->cmdFindTxt},
      {"a button in a frame", &form->cmdText[0]},
      {"the address box", &form->cboAddress.entry()},
      {"the text box", &form->Text1},
      {"the page", &Brow->widget()},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.what);
    form->cmdRUR.grab_focus();
    EXPECT_TRUE(
        testing_support::run_until([&] { return !top_edge_shows(*form, *c.control, focus); }));
    c.control->grab_focus();
    EXPECT_TRUE(
        testing_support::run_until([&] { return top_edge_shows(*form, *c.control, focus); }));
  }
}

}  // namespace
