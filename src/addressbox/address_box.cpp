#include "addressbox/address_box.h"

#include <glibmm/exceptionhandler.h>
#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "platform/key_codes.h"

namespace addressbox {
namespace {

// Raises one event of the box. A handler that fails is reported at the event boundary on
// its own, so that the box and the events after it go on.
template <typename... Args>
void raise(sigc::signal<void(Args...)>& event, Args... args) {
  try {
    event.emit(args...);
  } catch (...) {
    Glib::exception_handlers_invoke();
  }
}

// Keeps a connection blocked for as long as it lives.
class Blocked {
 public:
  explicit Blocked(sigc::connection& connection) : connection_(connection) { connection_.block(); }
  ~Blocked() { connection_.unblock(); }
  Blocked(const Blocked&) = delete;
  Blocked& operator=(const Blocked&) = delete;

 private:
  sigc::connection& connection_;
};

void keep_buttons_out_of_tab_order(GtkWidget* widget, gpointer) {
  if (GTK_IS_TOGGLE_BUTTON(widget)) gtk_widget_set_can_focus(widget, FALSE);
  if (GTK_IS_CONTAINER(widget) && !GTK_IS_ENTRY(widget))
    gtk_container_forall(GTK_CONTAINER(widget), &keep_buttons_out_of_tab_order, nullptr);
}

}  // namespace

AddressBox::AddressBox() : Gtk::ComboBox(true), model_(list_) {
  drop_down_as_list();
  keep_arrow_out_of_tab_order();
  gtk_combo_box_set_model(gobj(), model_.gobj());
  set_entry_text_column(0);
  changed_ = signal_changed().connect(sigc::mem_fun(*this, &AddressBox::on_active_changed));
  Gtk::Entry& field = entry();
  connections_ = {
      list_.signal_selected.connect(sigc::mem_fun(*this, &AddressBox::show_entry)),
      field.signal_key_press_event().connect(sigc::mem_fun(*this, &AddressBox::on_entry_key_press),
                                             false),
      field.signal_key_release_event().connect(
          sigc::mem_fun(*this, &AddressBox::on_entry_key_release), false),
      field.property_is_focus().signal_changed().connect(
          sigc::mem_fun(*this, &AddressBox::on_entry_focus_changed)),
      field.signal_grab_focus().connect(sigc::mem_fun(*this, &AddressBox::on_entry_grab_focus),
                                        false),
      property_popup_shown().signal_changed().connect(
          sigc::mem_fun(*this, &AddressBox::on_popup_shown_changed)),
  };
}

AddressBox::~AddressBox() {
  // Nothing the widget does while it is taken apart reaches the handlers any more.
  changed_.disconnect();
  drop_down_prepared_.disconnect();
  for (sigc::connection& connection : connections_) connection.disconnect();
  forget_watched_list();
  gtk_combo_box_set_model(gobj(), nullptr);
}

// GTK starts every combo box with a menu for its drop-down and turns it into a list when the
// window's style reaches the box, at the next frame. Entries appended before that would each
// become a menu item, and the menu would then be taken apart item by item, in time that
// grows with the square of their number; so the box is a list from the start.
void AddressBox::drop_down_as_list() {
  auto style = Gtk::CssProvider::create();
  style->load_from_data("combobox { -GtkComboBox-appears-as-list: true; }");
  get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_signal_emit_by_name(gobj(), "style-updated");
}

// The box is one control to the keyboard: Tab goes from its text field straight on to the
// next control, and Alt+Down opens the list. The arrow still opens it with the mouse.
void AddressBox::keep_arrow_out_of_tab_order() {
  gtk_container_forall(GTK_CONTAINER(gobj()), &keep_buttons_out_of_tab_order, nullptr);
}

GtkTreeView* AddressBox::drop_down_list() {
  GtkWidget* popup =
      gtk_accessible_get_widget(GTK_ACCESSIBLE(gtk_combo_box_get_popup_accessible(gobj())));
  return GTK_IS_TREE_VIEW(popup) ? GTK_TREE_VIEW(popup) : nullptr;
}

void AddressBox::on_map() {
  Gtk::ComboBox::on_map();
  // After the window's first frame, when the list holds at most the stored history.
  if (!drop_down_prepared_.connected())
    drop_down_prepared_ = Glib::signal_idle().connect(
        [this] {
          realize_drop_down();
          return false;
        },
        Glib::PRIORITY_LOW);
}

void AddressBox::on_style_updated() {
  Gtk::ComboBox::on_style_updated();
  make_drop_down_quick();
  watch_picks();
}

// The style decides whether the drop-down is a list, and GTK builds the list anew when it
// changes. Measured row by row, a list of thousands of entries takes a second to open;
// every row is one line of text, so the first row's height serves for all of them.
void AddressBox::make_drop_down_quick() {
  GtkTreeView* tree = drop_down_list();
  if (!tree) return;
  GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, 0);
  if (gtk_tree_view_get_fixed_height_mode(tree) || !column) return;
  gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
  gtk_tree_view_column_set_fixed_width(column, 1);
  gtk_tree_view_column_set_expand(column, TRUE);
  gtk_tree_view_set_fixed_height_mode(tree, TRUE);
}

// The first time the drop-down opens, GTK sizes its window before the list has measured a
// single row, and the window then grows as tall as all the rows together: past 32767 pixels
// (two thousand entries or so) the X server refuses it and the program ends. A list that is realized
// before it first opens has measured its rows by then.
void AddressBox::realize_drop_down() {
  if (GtkTreeView* tree = drop_down_list(); tree && !gtk_widget_get_realized(GTK_WIDGET(tree)))
    gtk_widget_realize(GTK_WIDGET(tree));
}

// A pick in the drop-down is the release of the button over a row, or Enter or Space on
// the highlighted row. GTK handles both in the list's own handlers, which stop there; so the
// release is seen on its way down to the list, and the key on the drop-down's window,
// before the window hands it to the list.
void AddressBox::watch_picks() {
  GtkTreeView* tree = drop_down_list();
  if (!tree || tree == watched_list_) return;
  forget_watched_list();
  watched_list_ = tree;
  popup_ = gtk_widget_get_toplevel(GTK_WIDGET(tree));
  // GTK may take the list apart before the box.
  g_object_add_weak_pointer(G_OBJECT(watched_list_), reinterpret_cast<gpointer*>(&watched_list_));
  g_object_add_weak_pointer(G_OBJECT(popup_), reinterpret_cast<gpointer*>(&popup_));
  release_ = gtk_gesture_multi_press_new(GTK_WIDGET(tree));
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(release_), GTK_PHASE_CAPTURE);
  g_signal_connect(release_, "released",
                   G_CALLBACK(+[](GtkGestureMultiPress*, gint, gdouble x, gdouble y, gpointer self) {
                     static_cast<AddressBox*>(self)->on_list_released(x, y);
                   }),
                   this);
  key_ = g_signal_connect(popup_, "key-press-event",
                          G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer self) -> gboolean {
                            static_cast<AddressBox*>(self)->on_list_key(event->keyval);
                            return FALSE;
                          }),
                          this);
}

void AddressBox::forget_watched_list() {
  if (release_) g_object_unref(release_);
  release_ = nullptr;
  if (popup_) {
    g_signal_handler_disconnect(popup_, key_);
    g_object_remove_weak_pointer(G_OBJECT(popup_), reinterpret_cast<gpointer*>(&popup_));
  }
  popup_ = nullptr;
  if (watched_list_)
    g_object_remove_weak_pointer(G_OBJECT(watched_list_),
                                 reinterpret_cast<gpointer*>(&watched_list_));
  watched_list_ = nullptr;
}

void AddressBox::on_list_released(double x, double y) {
  if (!watched_list_) return;
  int bin_x = 0, bin_y = 0;
  gtk_tree_view_convert_widget_to_bin_window_coords(watched_list_, static_cast<int>(x),
                                                    static_cast<int>(y), &bin_x, &bin_y);
  GtkTreePath* path = nullptr;
  if (!gtk_tree_view_get_path_at_pos(watched_list_, bin_x, bin_y, &path, nullptr, nullptr,
                                     nullptr))
    return;
  picked_active_ = gtk_tree_path_get_indices(path)[0] == get_active_row_number();
  gtk_tree_path_free(path);
}

void AddressBox::on_list_key(guint key) {
  if (key != GDK_KEY_Return && key != GDK_KEY_ISO_Enter && key != GDK_KEY_KP_Enter &&
      key != GDK_KEY_space && key != GDK_KEY_KP_Space)
    return;
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!watched_list_ ||
      !gtk_tree_selection_get_selected(gtk_tree_view_get_selection(watched_list_), &model, &iter))
    return;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  picked_active_ = gtk_tree_path_get_indices(path)[0] == get_active_row_number();
  gtk_tree_path_free(path);
}

// GTK closes the drop-down before it makes the picked entry the active one, which changes
// nothing for the entry already active.
void AddressBox::on_popup_shown_changed() {
  const bool picked_active = picked_active_;
  picked_active_ = false;
  if (property_popup_shown().get_value() || !picked_active) return;
  selected_ = static_cast<std::size_t>(get_active_row_number());
  raise(Click);
}

void AddressBox::show_entry(std::size_t index) {
  // A page that completes while the user is about to type over the whole address (after
  // Ctrl+L) puts its own address there, still wholly selected, so that the typing replaces it.
  const bool replacing = whole_text_selected();
  {
    // However many changed signals GTK raises here, they make one Click, below. Passing
    // through "no entry" makes GTK put the entry's text into the field even when the
    // entry was already the active one.
    const Blocked blocked(changed_);
    set_active(-1);
    set_active(static_cast<int>(index));
  }
  if (replacing) entry().select_region(0, -1);
  selected_ = index;
  raise(Click);
}

bool AddressBox::whole_text_selected() {
  Gtk::Entry& field = entry();
  int start = 0, end = 0;
  return field.has_focus() && field.get_selection_bounds(start, end) && start == 0 &&
         end == static_cast<int>(field.get_text_length());
}

void AddressBox::step(int direction) {
  if (list_.empty()) return;
  const std::size_t last = list_.size() - 1;
  // From no entry at all, Down goes to the first and Up to the last.
  std::size_t next = direction > 0 ? 0 : last;
  if (selected_ && direction > 0) next = std::min(*selected_ + 1, last);
  if (selected_ && direction < 0) next = *selected_ == 0 ? 0 : *selected_ - 1;
  if (selected_ == next) return;
  show_entry(next);
}

void AddressBox::on_active_changed() {
  // Typing into the field leaves no entry active; that is no Click.
  const int active = get_active_row_number();
  if (active < 0) return;
  selected_ = static_cast<std::size_t>(active);
  raise(Click);
}

bool AddressBox::on_entry_key_press(GdkEventKey* event) {
  const int16_t code = platform::KeyCode(*event);
  const int16_t shift = platform::ShiftState(*event);
  raise(KeyDown, code, shift);
  if (const std::optional<int16_t> ascii = platform::KeyAscii(*event)) raise(KeyPress, *ascii);
  // Up and Down step through the list; with Alt they open and close the drop-down.
  if ((code == platform::vbKeyUp || code == platform::vbKeyDown) &&
      !(shift & platform::vbAltMask)) {
    step(code == platform::vbKeyDown ? 1 : -1);
    return true;
  }
  return false;
}

bool AddressBox::on_entry_key_release(GdkEventKey* event) {
  raise(KeyUp, platform::KeyCode(*event), platform::ShiftState(*event));
  return false;
}

void AddressBox::on_entry_focus_changed() {
  if (entry().is_focus()) raise(GotFocus);
}

void AddressBox::on_entry_grab_focus() {
  // Only GotFocus selects the text; the desktop's select-on-focus would come after it and
  // undo its work.
  g_signal_stop_emission_by_name(entry().gobj(), "grab-focus");
  gtk_entry_grab_focus_without_selecting(entry().gobj());
}

}  // namespace addressbox
