// The control's own Find dialog. Ctrl+F while the page has the focus opens it; it finds
// text on the page, highlights every match and says how many there are. All use of the
// engine's find controller is here.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/window.h>

#include "browser/engine_connections.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFindController WebKitFindController;

namespace browser {

class FindDialog : public Gtk::Window {
 public:
  explicit FindDialog(WebKitWebView* view);
  ~FindDialog() override;

  // Shows the dialog beside the page's window, "Find what" ready for typing.
  void open();
  // Finds the next match in the chosen direction, going round the page's end.
  void find_next();

  Gtk::Entry find_what;
  Gtk::CheckButton match_case{"Match _case", true};
  Gtk::RadioButton up{"_Up", true};
  Gtk::RadioButton down{"_Down", true};
  Gtk::Button find_next_button{"_Find Next", true};
  Gtk::Button cancel{"Cancel"};
  Gtk::Label result;  // the number of matches, or "not found"

 protected:
  void on_hide() override;
  bool on_delete_event(GdkEventAny* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  friend struct FindSignals;
  void lay_out();
  void on_found(unsigned match_count);
  void on_not_found();
  void on_new_page();

  WebKitWebView* view_;
  WebKitFindController* finder_;
  // What the highlight on the page shows; a change of either starts a new search.
  Glib::ustring searched_text_;
  unsigned searched_options_ = 0;
  bool searching_ = false;

  Gtk::Grid grid_;
  Gtk::Label find_what_label_{"Fi_nd what:", true};
  Gtk::Frame direction_{"Direction"};
  Gtk::Box direction_box_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box buttons_{Gtk::ORIENTATION_VERTICAL, 6};
  EngineConnections connections_;
};

}  // namespace browser
