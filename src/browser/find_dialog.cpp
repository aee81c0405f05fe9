#include "browser/find_dialog.h"

#include <glibmm/main.h>
#include <webkit2/webkit2.h>

#include <string>

#include "platform/translation.h"

namespace browser {
namespace {

// More matches than this are reported as "more than".
constexpr unsigned kMaxMatchCount = 1000;
// A match found is on the screen a frame or two later; the count waits no longer than this
// for the page to be drawn.
constexpr unsigned kDrawingWaitMs = 250;

Glib::ustring match_count_text(unsigned count) {
  if (count == G_MAXUINT)
    return platform::FormatText(
        ngettext("more than %u match", "more than %u matches", kMaxMatchCount), kMaxMatchCount);
  return platform::FormatText(ngettext("%u match", "%u matches", count), count);
}

}  // namespace

struct FindSignals {
  static gboolean key_pressed(GtkWidget*, GdkEventKey* event, gpointer data) {
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if (modifiers != GDK_CONTROL_MASK || gdk_keyval_to_lower(event->keyval) != GDK_KEY_f)
      return FALSE;
    Guarded([&] { static_cast<FindOnPage*>(data)->open(); });
    return TRUE;
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_COMMITTED) return;
    Guarded([&] { static_cast<FindDialog*>(data)->on_new_page(); });
  }

  static void found_text(WebKitFindController*, guint match_count, gpointer data) {
    Guarded([&] { static_cast<FindDialog*>(data)->on_found(match_count); });
  }

  static void failed_to_find_text(WebKitFindController*, gpointer data) {
    Guarded([&] { static_cast<FindDialog*>(data)->on_not_found(); });
  }

  static gboolean drawn(GtkWidget*, cairo_t*, gpointer data) {
    Guarded([&] { static_cast<FindDialog*>(data)->on_drawn(); });
    return FALSE;
  }
};

FindOnPage::FindOnPage(WebKitWebView* view) : view_(view) {
  connections_.connect(view_, "key-press-event", G_CALLBACK(FindSignals::key_pressed), this);
}

FindOnPage::~FindOnPage() = default;

void FindOnPage::open() {
  if (!dialog_) dialog_ = std::make_unique<FindDialog>(view_);
  dialog_->open();
}

FindDialog::FindDialog(WebKitWebView* view)
    : view_(view), finder_(webkit_web_view_get_find_controller(view)) {
  // Translators: the title of the dialog that finds text on the page.
  set_title(_("Find"));
  set_resizable(false);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  set_skip_taskbar_hint(true);
  set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
  lay_out();

  find_what.signal_changed().connect(
      [this] { find_next_button.set_sensitive(!find_what.get_text().empty()); });
  find_next_button.signal_clicked().connect([this] { find_next(); });
  cancel.signal_clicked().connect([this] { hide(); });

  connections_.connect(view_, "load-changed", G_CALLBACK(FindSignals::load_changed), this);
  connections_.connect(finder_, "found-text", G_CALLBACK(FindSignals::found_text), this);
  connections_.connect(finder_, "failed-to-find-text",
                       G_CALLBACK(FindSignals::failed_to_find_text), this);
  connections_.connect(view_, "draw", G_CALLBACK(FindSignals::drawn), this);
}

FindDialog::~FindDialog() { count_fallback_.disconnect(); }

void FindDialog::lay_out() {
  set_border_width(10);
  grid_.set_row_spacing(8);
  grid_.set_column_spacing(8);

  find_what_label_.set_mnemonic_widget(find_what);
  find_what_label_.set_halign(Gtk::ALIGN_START);
  find_what.set_width_chars(28);
  find_what.set_activates_default(true);

  Gtk::RadioButton::Group group = up.get_group();
  down.set_group(group);
  down.set_active(true);
  direction_box_.set_border_width(4);
  direction_box_.pack_start(up, Gtk::PACK_SHRINK);
  direction_box_.pack_start(down, Gtk::PACK_SHRINK);
  direction_.add(direction_box_);
  direction_.set_halign(Gtk::ALIGN_END);
  match_case.set_valign(Gtk::ALIGN_END);

  find_next_button.set_sensitive(false);
  find_next_button.set_can_default(true);
  buttons_.pack_start(find_next_button, Gtk::PACK_SHRINK);
  buttons_.pack_start(cancel, Gtk::PACK_SHRINK);

  result.set_halign(Gtk::ALIGN_START);
  result.set_selectable(true);

  grid_.attach(find_what_label_, 0, 0);
  grid_.attach(find_what, 1, 0);
  grid_.attach(match_case, 0, 1, 1, 1);
  grid_.attach(direction_, 1, 1);
  grid_.attach(result, 0, 2, 2, 1);
  grid_.attach(buttons_, 2, 0, 1, 3);
  add(grid_);
  grid_.show_all();
  set_default(find_next_button);
}

void FindDialog::open() {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  if (gtk_widget_is_toplevel(top)) gtk_window_set_transient_for(gobj(), GTK_WINDOW(top));
  present();
  find_what.grab_focus();
  find_what.select_region(0, -1);
  // The engine's first search of a page costs it a second or more on a large page, whatever
  // it looks for; asked for now, that is paid while the user types.
  if (!page_searched_)
    webkit_find_controller_count_matches(finder_, " ", WEBKIT_FIND_OPTIONS_NONE, 0);
  page_searched_ = true;
}

unsigned FindDialog::search_options() const {
  return WEBKIT_FIND_OPTIONS_WRAP_AROUND |
         (match_case.get_active() ? 0 : WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE);
}

void FindDialog::find_next() {
  const Glib::ustring text = find_what.get_text();
  if (text.empty()) return;
  const unsigned options = search_options();
  if (searching_ && text == searched_text_ && options == searched_options_) {
    if (up.get_active()) {
      webkit_find_controller_search_previous(finder_);
    } else {
      webkit_find_controller_search_next(finder_);
    }
    ask(Asked::NextMatch);
    return;
  }
  forget_pending();
  searched_text_ = text;
  searched_options_ = options;
  searching_ = true;
  result.set_text("");
  // At most one match is highlighted, so the answer does not wait for the rest of the page.
  webkit_find_controller_search(finder_, text.c_str(),
                                options | (up.get_active() ? WEBKIT_FIND_OPTIONS_BACKWARDS : 0), 0);
  ask(Asked::FirstMatch);
}

void FindDialog::ask(Asked asked) { asked_.push_back(asked); }

// The engine answers what it was asked before a search began; those answers mean nothing now.
void FindDialog::forget_pending() {
  for (Asked& asked : asked_) asked = Asked::Stale;
  stop_waiting_to_count();
}

void FindDialog::stop_waiting_to_count() {
  count_waits_for_drawing_ = false;
  count_fallback_.disconnect();
}

// Asked at once, the count would keep the engine from drawing the match it has just found.
void FindDialog::count_once_shown() {
  stop_waiting_to_count();
  count_waits_for_drawing_ = true;
  count_fallback_ = Glib::signal_timeout().connect(
      [this] {
        count();
        return false;
      },
      kDrawingWaitMs);
}

void FindDialog::on_drawn() {
  if (!count_waits_for_drawing_) return;
  stop_waiting_to_count();
  count_fallback_ = Glib::signal_idle().connect([this] {
    count();
    return false;
  });
}

// One match back, then forward again with every match counted and highlighted: the match
// shown stays, whichever way the search goes and wherever Find Next has moved it meanwhile.
void FindDialog::count() {
  stop_waiting_to_count();
  if (!searching_) return;
  const bool backwards = up.get_active();
  if (backwards) {
    webkit_find_controller_search_next(finder_);
  } else {
    webkit_find_controller_search_previous(finder_);
  }
  ask(Asked::StepBack);
  webkit_find_controller_search(finder_, searched_text_.c_str(),
                                searched_options_ | (backwards ? WEBKIT_FIND_OPTIONS_BACKWARDS : 0),
                                kMaxMatchCount);
  ask(Asked::Count);
}

void FindDialog::on_found(unsigned match_count) {
  if (asked_.empty()) return;  // asked about a page that has gone
  const Asked asked = asked_.front();
  asked_.pop_front();
  if (asked == Asked::FirstMatch) {
    result.set_text(_("Counting matches\u2026"));
    count_once_shown();
  } else if (asked == Asked::Count) {
    result.set_text(match_count_text(match_count));
  }
}

void FindDialog::on_not_found() {
  if (asked_.empty()) return;
  const Asked asked = asked_.front();
  asked_.pop_front();
  if (asked != Asked::StepBack && asked != Asked::Stale) result.set_text(_("not found"));
}

// A new page has matches of its own: the next Find Next counts them afresh. What was asked
// about the page before has been answered by now, or never will be.
void FindDialog::on_new_page() {
  searching_ = false;
  page_searched_ = false;
  stop_waiting_to_count();
  asked_.clear();
  result.set_text("");
}

void FindDialog::on_hide() {
  // The highlight belongs to the dialog and goes with it.
  if (searching_) webkit_find_controller_search_finish(finder_);
  searching_ = false;
  forget_pending();
  result.set_text("");
  Gtk::Window::on_hide();
}

// Closing only hides it: the same dialog comes back at the next Ctrl+F.
bool FindDialog::on_delete_event(GdkEventAny*) {
  hide();
  return true;
}

bool FindDialog::on_key_press_event(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    hide();
    return true;
  }
  return Gtk::Window::on_key_press_event(event);
}

}  // namespace browser
