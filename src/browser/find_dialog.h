// The control's own Find dialog. Ctrl+F while the page has the focus opens it; it finds
// text on the page, highlights every match and says how many there are. All use of the
// engine's find controller is here. The dialog is built the first time Ctrl+F asks for it,
// so that the first page is not kept waiting for a window that may never be used.
//
// The engine takes time in proportion to the matches it counts or highlights, tens of
// milliseconds each on a large page, and answers every request in the order asked. So a new
// search first asks for the next match alone, which shows at once; counting and highlighting
// every match is asked for once that match is on the screen, and its answer becomes the
// count. Find Next after that asks for one match again and leaves the count as it is.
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

#include <sigc++/connection.h>

#include <deque>
#include <memory>

#include "browser/engine_connections.h"
#include "platform/translation.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitFindController WebKitFindController;

namespace browser {

class FindDialog;

// What Ctrl+F on the page opens: the dialog, built when first asked for.
class FindOnPage {
 public:
  explicit FindOnPage(WebKitWebView* view);
  ~FindOnPage();
  FindOnPage(const FindOnPage&) = delete;
  FindOnPage& operator=(const FindOnPage&) = delete;

  void open();

 private:
  WebKitWebView* view_;
  std::unique_ptr<FindDialog> dialog_;
  EngineConnections connections_;
};

class FindDialog : public Gtk::Window {
 public:
  explicit FindDialog(WebKitWebView* view);
  ~FindDialog() override;

  // Shows the dialog beside the page's window, "Find what" ready for typing.
  void open();
  // Finds the next match in the chosen direction, going round the page's end.
  void find_next();

  Gtk::Entry find_what;
  Gtk::CheckButton match_case{_("Match _case"), true};
  Gtk::RadioButton up{_("_Up"), true};
  Gtk::RadioButton down{_("_Down"), true};
  Gtk::Button find_next_button{_("_Find Next"), true};
  Gtk::Button cancel{_("Cancel")};
  Gtk::Label result;  // the number of matches, or "not found"

 protected:
  void on_hide() override;
  bool on_delete_event(GdkEventAny* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  friend struct FindSignals;
  void lay_out();
  // What the engine's next answer is to.
  enum class Asked { FirstMatch, NextMatch, StepBack, Count, Stale };
  void ask(Asked asked);
  unsigned search_options() const;
  void count_once_shown();
  void count();
  void forget_pending();
  void stop_waiting_to_count();
  void on_found(unsigned match_count);
  void on_not_found();
  void on_drawn();
  void on_new_page();

  WebKitWebView* view_;
  WebKitFindController* finder_;
  // What the highlight on the page shows; a change of either starts a new search.
  Glib::ustring searched_text_;
  unsigned searched_options_ = 0;
  bool searching_ = false;
  bool page_searched_ = false;
  std::deque<Asked> asked_;  // in the order the engine answers
  bool count_waits_for_drawing_ = false;
  sigc::connection count_fallback_;

  Gtk::Grid grid_;
  Gtk::Label find_what_label_{_("Fi_nd what:"), true};
  Gtk::Frame direction_{_("Direction")};
  Gtk::Box direction_box_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box buttons_{Gtk::ORIENTATION_VERTICAL, 6};
  EngineConnections connections_;
};

}  // namespace browser
