/*
 * Works the address box's drop-down by feeding synthetic button events to GTK's own dispatcher, so
 * the toolkit's real selection code runs. PickWithMouse opens the popup, waits for the list to be
 * mapped, finds the row's cell, presses and releases there, and waits for the popup to close.
 */
#include "drop_down.h"

#include <gtest/gtest.h>

#include <memory>

#include "gui_support.h"

namespace testing_support {
namespace {

// The event takes its own reference to the window because gdk_event_free releases one. Root
// coordinates and the pointer device are filled in as a real click would have them.
void send_button(GdkEventType type, GdkWindow* window, double x, double y) {
  std::unique_ptr<GdkEvent, decltype(&gdk_event_free)> event(gdk_event_new(type), &gdk_event_free);
  event->button.window = GDK_WINDOW(g_object_ref(window));
  event->button.x = x;
  event->button.y = y;
  event->button.button = 1;
  event->button.time = GDK_CURRENT_TIME;
  int root_x = 0, root_y = 0;
  gdk_window_get_root_coords(window, static_cast<int>(x), static_cast<int>(y), &root_x, &root_y);
  event->button.x_root = root_x;
  event->button.y_root = root_y;
  gdk_event_set_device(
      event.get(),
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
  gtk_main_do_event(event.get());
}

}  // namespace

GtkTreeView* DropDownList(addressbox::AddressBox& box) {
  // The popup widget is reachable only through its accessible object.
  GtkWidget* popup =
      gtk_accessible_get_widget(GTK_ACCESSIBLE(gtk_combo_box_get_popup_accessible(box.gobj())));
  return GTK_IS_TREE_VIEW(popup) ? GTK_TREE_VIEW(popup) : nullptr;
}

void PickWithMouse(addressbox::AddressBox& box, int row) {
  box.popup();
  GtkTreeView* list = DropDownList(box);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(run_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(list)); }));
  pump();
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  GdkRectangle cell{};
  // The cell area is relative to the bin window, which is why the events are sent to that window.
  // A cell at y 20 with height 24 is clicked at y 32.
  gtk_tree_view_get_cell_area(list, path, gtk_tree_view_get_column(list, 0), &cell);
  gtk_tree_path_free(path);
  GdkWindow* rows = gtk_tree_view_get_bin_window(list);
  send_button(GDK_BUTTON_PRESS, rows, cell.x + 4, cell.y + cell.height / 2.0);
  send_button(GDK_BUTTON_RELEASE, rows, cell.x + 4, cell.y + cell.height / 2.0);
  ASSERT_TRUE(run_until([&] { return !box.property_popup_shown(); }));
}

}  // namespace testing_support
