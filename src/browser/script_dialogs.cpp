/*
 * Shows the dialogs a page's script opens as GTK message boxes, without blocking the program. For
 * each request the signal handler asks gate_ whether to show a box, show it with an offer to stop,
 * or answer unasked. show() keeps an Open in open_ while the user decides; on_response() hands the
 * answer to the engine, closes the script's dialog and leaves the box to be removed when idle. The
 * gate hears of each answer and of each committed load, and decides the next request from that.
 */
#include "browser/script_dialogs.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/messagedialog.h>
#include <webkit2/webkit2.h>

#include "platform/translation.h"

namespace browser {
namespace {

Gtk::ButtonsType buttons_for(WebKitScriptDialogType type) {
  // The question about leaving gets no stock buttons, because Open adds two with wording of their
  // own.
  return type == WEBKIT_SCRIPT_DIALOG_ALERT ? Gtk::BUTTONS_OK
         : type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM ? Gtk::BUTTONS_NONE
                                                               : Gtk::BUTTONS_OK_CANCEL;
}

Glib::ustring message_of(WebKitScriptDialog* dialog, WebKitScriptDialogType type) {
  // Pages may not word this question themselves.
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    return _("This page asks whether you want to leave it. What you entered there may be lost.");
  const gchar* message = webkit_script_dialog_get_message(dialog);
  return message ? message : "";
}

// A dialog the page may no longer open gets the answer that lets the page go on alone.
void answer_unasked(WebKitScriptDialog* dialog) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      break;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
      // Refusing here would keep the user on a page that may no longer even ask.
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
      break;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
    // An alert has no answer to give, and a prompt whose text is never set returns null to the
    // script.
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
      break;
  }
}

}  // namespace

// One script dialog and the box that stands for it. It holds a reference to the script dialog,
// which keeps the script waiting until that dialog is closed, either by on_response() or by the
// destructor.
struct ScriptDialogs::Open {
  WebKitScriptDialog* script;
  // Must stay declared before box: members are initialised in this order, and the buttons of box
  // are chosen from type.
  const WebKitScriptDialogType type;
  const bool offer_stop;
  Gtk::MessageDialog box;
  Gtk::Entry entry;
  Gtk::CheckButton stop{_("Stop this page from opening more dialogs")};
  bool answered = false;

  // The page's host is both the title and the first line: a desktop may show no title bar on
  // a dialog.
  Open(WebKitScriptDialog* dialog, const std::string& host, bool offer_stop)
      : script(webkit_script_dialog_ref(dialog)),
        type(webkit_script_dialog_get_dialog_type(dialog)),
        offer_stop(offer_stop),
        box(host, false, Gtk::MESSAGE_OTHER, buttons_for(type), true) {
    box.set_title(host);
    box.set_secondary_text(message_of(dialog, type));
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
      box.add_button(_("_Stay on Page"), Gtk::RESPONSE_CANCEL);
      box.add_button(_("_Leave Page"), Gtk::RESPONSE_OK);
    }
    box.set_default_response(Gtk::RESPONSE_OK);
    Gtk::Box& area = *box.get_message_area();
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
      const gchar* text = webkit_script_dialog_prompt_get_default_text(dialog);
      entry.set_text(text ? text : "");
      // Enter in the entry then gives the default response set above, which is OK.
      entry.set_activates_default(true);
      area.pack_start(entry, Gtk::PACK_SHRINK);
    }
    if (offer_stop) area.pack_start(stop, Gtk::PACK_SHRINK);
    area.show_all();
  }

  ~Open() {
    // A box that goes away unanswered must still close the script's dialog, or the script would go
    // on waiting.
    if (!answered) webkit_script_dialog_close(script);
    webkit_script_dialog_unref(script);
  }
};

struct ScriptDialogSignals {
  static gboolean script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    auto* self = static_cast<ScriptDialogs*>(data);
    Guarded([&] {
      switch (self->gate_.next()) {
        case DialogGate::Next::Suppress:
          answer_unasked(dialog);
          break;
        case DialogGate::Next::Show:
          self->show(dialog, false);
          break;
        case DialogGate::Next::ShowWithStopOffer:
          self->show(dialog, true);
          break;
      }
    });
    // Tells the engine that the dialog is dealt with, so it shows none of its own. A shown dialog
    // stays open through the reference Open took; a suppressed one has no such reference and ends
    // with this signal.
    return TRUE;
  }

  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event == WEBKIT_LOAD_COMMITTED) static_cast<ScriptDialogs*>(data)->gate_.navigated();
  }
};

ScriptDialogs::ScriptDialogs(WebKitWebView* view, std::function<void()> stop_page)
    : view_(view), stop_page_(std::move(stop_page)) {
  connections_.connect(view_, "script-dialog", G_CALLBACK(ScriptDialogSignals::script_dialog),
                       this);
  connections_.connect(view_, "load-changed", G_CALLBACK(ScriptDialogSignals::load_changed), this);
}

// Done before the members are destroyed: dropping the open boxes closes their script dialogs, and
// a signal arriving then would reach an object already half gone.
ScriptDialogs::~ScriptDialogs() { connections_.disconnect_all(); }

void ScriptDialogs::show(WebKitScriptDialog* dialog, bool offer_stop) {
  const gchar* address = webkit_web_view_get_uri(view_);
  // Each Open lives on the heap, so the reference the response handler captures stays valid while
  // other boxes are added or removed.
  Open& open = *open_.emplace_back(
      std::make_unique<Open>(dialog, PageDialogTitle(address ? address : ""), offer_stop));
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  if (gtk_widget_is_toplevel(toplevel)) open.box.set_transient_for(*Glib::wrap(GTK_WINDOW(toplevel)));
  open.box.signal_response().connect(
      [this, &open](int response) { on_response(open, response); });
  open.box.present();
}

void ScriptDialogs::on_response(Open& open, int response) {
  // The box outlives its answer until the program is idle, and a second response in that time must
  // not answer or close the script's dialog again.
  if (open.answered) return;
  open.answered = true;
  // Any other response, closing the box included, counts as a no; a prompt then gets no text.
  const bool ok = response == Gtk::RESPONSE_OK;
  if (open.type == WEBKIT_SCRIPT_DIALOG_CONFIRM ||
      open.type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    webkit_script_dialog_confirm_set_confirmed(open.script, ok);
  else if (open.type == WEBKIT_SCRIPT_DIALOG_PROMPT && ok)
    webkit_script_dialog_prompt_set_text(open.script, open.entry.get_text().c_str());
  const bool stop = open.offer_stop && open.stop.get_active();
  gate_.answered(stop);
  open.box.hide();
  // Comes after the answer is set, because closing lets the script go on with whatever answer is
  // there.
  webkit_script_dialog_close(open.script);
  // The box is still emitting its response; it goes once that is over.
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &ScriptDialogs::close_answered));
  // Answered without asking, a page's dialogs would let its script run on for ever, and
  // the view would load nothing else. A page the user chose to leave goes by itself.
  const bool leaving = open.type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM && ok;
  if (stop && !leaving) stop_page_();
}

void ScriptDialogs::close_answered() {
  // Takes out every box answered so far, so when two are answered close together the second idle
  // call may find nothing left to do.
  open_.remove_if([](const auto& open) { return open->answered; });
}

}  // namespace browser
