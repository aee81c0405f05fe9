/*
 * Compares the shown window with the control table: each control's position, and its size unless
 * its text sets it, must equal the pixel rectangle worked out from its row. Positions are measured
 * within the control's container, so a control in a frame is checked against the frame and not the
 * window. The window has to be shown first, because GTK assigns sizes only then.
 */
#include <gtest/gtest.h>

#include "app/control_table.h"
#include "form_fixture.h"

namespace {

using app::ControlKind;
using app::kControls;
using testing_support::FormTest;

Gdk::Rectangle rectangle_in(Gtk::Widget& control, Gtk::Widget& container) {
  int x = 0, y = 0;
  control.translate_coordinates(container, 0, 0, x, y);
  return {x, y, control.get_allocated_width(), control.get_allocated_height()};
}

// Frames are found by name among the table's own rows. A name that no row has throws, which fails
// the test with that name in the message.
Gtk::Widget& container_of(app::Form1& form, const app::ControlSpec& spec) {
  if (spec.container == app::kForm) return *form.get_child();
  for (const auto& frame : kControls)
    if (frame.name == spec.container) return frame.control(form);
  throw std::logic_error("no container " + std::string(spec.container));
}

TEST_F(FormTest, EveryControlHasItsRectangle) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  EXPECT_EQ(form->get_child()->get_allocated_width(), app::kClientWidth);
  EXPECT_EQ(form->get_child()->get_allocated_height(), app::kClientHeight);
  for (const auto& spec : kControls) {
    SCOPED_TRACE(std::string(spec.name));
    Gtk::Widget& control = spec.control(*form);
    const auto want = app::pixels(spec);
    const auto got = rectangle_in(control, container_of(*form, spec));
    EXPECT_EQ(got.get_x(), want.left);
    EXPECT_EQ(got.get_y(), want.top);
    if (spec.kind == ControlKind::AutoSizeLabel) {
      // Sized by its own text.
      int minimum = 0, natural = 0;
      control.get_preferred_width(minimum, natural);
      EXPECT_EQ(got.get_width(), natural);
    } else {
      EXPECT_EQ(got.get_width(), want.width);
      EXPECT_EQ(got.get_height(), want.height);
    }
  }
}

TEST_F(FormTest, AStatusTextWiderThanTheWindowLeavesItsSizeAlone) {
  ASSERT_TRUE(testing_support::show_and_focus(*form));
  form->LblStatus.set_text(std::string(400, 'W'));
  // set_text only queues a new layout, so the main loop has to run until the label has really
  // grown; checking the window earlier would prove nothing.
  ASSERT_TRUE(
      testing_support::run_until([&] { return form->LblStatus.get_allocated_width() > 560; }));
  EXPECT_EQ(form->get_child()->get_allocated_width(), app::kClientWidth);
  EXPECT_EQ(form->get_child()->get_allocated_height(), app::kClientHeight);
}

}  // namespace
