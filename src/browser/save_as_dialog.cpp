/*
 * Follows which page a web view shows and writes it to a file the user picks. Each committed load
 * hands its main resource to on_committed(), and that resource's "finished" and "failed" signals
 * settle whether it arrived whole. run() checks this state, gets a path and a kind from choose(),
 * and has write() start an asynchronous save. The free callbacks complete it from a PendingSave
 * they own, without touching the dialog object. One cancellable is shared by the saves, and the
 * destructor cancels it.
 */
#include "browser/save_as_dialog.h"

#include <glibmm/convert.h>
#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/messagedialog.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "browser/browser_control.h"
#include "browser/save_name.h"
#include "platform/common_dialog.h"
#include "platform/translation.h"

namespace browser {
namespace {

// The kinds of file written, the first one offered, and the extensions of each, the first of
// them given to a name that has none.
constexpr const char* kSaveKinds =
    // Translators: the two kinds of file, each a description and its patterns, all parted by
    // vertical bars; translate the descriptions only.
    N_("Web Archive, single file (*.mhtml)|*.mhtml|"
       "Web Page, HTML only (*.html;*.htm)|*.html;*.htm");
constexpr std::array<std::string_view, 2> kArchiveExtensions = {".mhtml", ".mht"};
constexpr std::array<std::string_view, 2> kPageExtensions = {".html", ".htm"};
// Indexed by kind, which is the position of the file filter in kSaveKinds: 0 is the archive and 1
// the page. A change to the order there must be made here and in kArchive too.
constexpr std::array<std::span<const std::string_view>, 2> kKindExtensions = {kArchiveExtensions,
                                                                              kPageExtensions};
constexpr std::size_t kArchive = 0;

// The writing is finished by the engine and GIO after the dialog has gone; only the name of
// the file goes along, so nothing refers back to the dialog.
struct PendingSave {
  std::string path;
};

// The error is thrown within Guarded, so that the callbacks the engine's C code calls can use this
// as well as run() does.
void report(const std::string& message) {
  Guarded([&] { throw BrowserError(message); });
}

// False, and nothing reported, when the write was abandoned.
bool finished(GError* error) {
  if (!error) return true;
  if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
    // Translators: why follows.
    report(platform::FormatText(_("The page could not be saved. %s"), error->message));
  // The error is taken over and freed here, so a caller must not read it after this returns false.
  g_error_free(error);
  return false;
}

void archive_saved(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes back what write() released to the engine, so that it is freed on every way out.
  std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  GError* error = nullptr;
  webkit_web_view_save_to_file_finish(WEBKIT_WEB_VIEW(view), result, &error);
  finished(error);
}

void page_bytes_read(GObject* resource, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  GError* error = nullptr;
  gsize length = 0;
  // The bytes are a copy that belongs to the caller and must go back through g_free; on failure
  // the pointer is null and error says why.
  std::unique_ptr<guchar, decltype(&g_free)> bytes(
      webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &length, &error),
      &g_free);
  if (!finished(error)) return;
  std::unique_ptr<GFile, decltype(&g_object_unref)> file(g_file_new_for_path(pending->path.c_str()),
                                                         &g_object_unref);
  // The error is still null here, since finished() returns true for nothing else, and so it can be
  // passed a second time. This write blocks until it ends and takes no cancellable, so it is not
  // abandoned halfway; an existing file is replaced without a backup.
  g_file_replace_contents(file.get(), reinterpret_cast<const char*>(bytes.get()), length, nullptr,
                          FALSE, G_FILE_CREATE_NONE, nullptr, nullptr, &error);
  finished(error);
}

Gtk::Window* window_of(WebKitWebView* view) {
  // For a widget that is in no window, GTK returns the topmost ancestor, or the widget itself. The
  // check below keeps such a widget from being cast to a window.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(top) ? Glib::wrap(GTK_WINDOW(top)) : nullptr;
}

}  // namespace

struct SaveAsSignals {
  static void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // Until the commit the view still shows the previous page, which must stay the one that can be
    // saved.
    if (event != WEBKIT_LOAD_COMMITTED) return;
    Guarded([&] { static_cast<SaveAsDialog*>(data)->on_committed(); });
  }

  static void shown_finished(WebKitWebResource* resource, gpointer data) {
    static_cast<SaveAsDialog*>(data)->on_shown_finished(resource);
  }

  static void shown_failed(WebKitWebResource* resource, GError*, gpointer data) {
    static_cast<SaveAsDialog*>(data)->on_shown_failed(resource);
  }
};

SaveAsDialog::SaveAsDialog(WebKitWebView* view) : view_(view), cancellable_(g_cancellable_new()) {
  connections_.connect(view_, "load-changed", G_CALLBACK(SaveAsSignals::load_changed), this);
}

SaveAsDialog::~SaveAsDialog() {
  // Saves still under way then end with G_IO_ERROR_CANCELLED, which finished() drops without a
  // message. Their callbacks may run after this object is gone, and that works because they use
  // only their PendingSave.
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  shown_connection_.disconnect_all();
  if (shown_) g_object_unref(shown_);
}

void SaveAsDialog::on_committed() {
  // Both flags describe the resource in shown_, so they start afresh with it; a failure left over
  // from the last page would keep this one from ever counting as whole.
  shown_whole_ = false;
  shown_failed_ = false;
  // The handlers are taken off while the old resource is still referenced, as the next line may
  // free it.
  shown_connection_.disconnect_all();
  if (shown_) g_object_unref(shown_);
  shown_ = webkit_web_view_get_main_resource(view_);
  if (!shown_) return;
  // The view lends its main resource without a reference. Holding one keeps the resource, and the
  // bytes read from it later, after the view has turned to another.
  g_object_ref(shown_);
  shown_connection_.connect(shown_, "finished", G_CALLBACK(SaveAsSignals::shown_finished), this);
  shown_connection_.connect(shown_, "failed", G_CALLBACK(SaveAsSignals::shown_failed), this);
}

// Also after a failure, which comes first.
void SaveAsDialog::on_shown_finished(WebKitWebResource* resource) {
  if (resource == shown_) shown_whole_ = !shown_failed_;
}

void SaveAsDialog::on_shown_failed(WebKitWebResource* resource) {
  if (resource == shown_) shown_failed_ = true;
}

void SaveAsDialog::run() {
  if (!shown_) throw BrowserError(_("There is no page to save."));
  // A page still loading and one whose load failed both end here, since on_shown_finished() sets
  // the flag only when no failure came before.
  if (!shown_whole_) {
    report(_("Only part of this page has arrived, so it cannot be saved. "
             "Save it once it has loaded."));
    return;
  }
  // The page shown now is the one named and saved.
  std::unique_ptr<WebKitWebResource, decltype(&g_object_unref)> page(
      WEBKIT_WEB_RESOURCE(g_object_ref(shown_)), &g_object_unref);
  const gchar* title = webkit_web_view_get_title(view_);
  const gchar* uri = webkit_web_resource_get_uri(page.get());
  const std::optional<Choice> choice =
      choose(SuggestedSaveName(title ? title : "", uri ? uri : "") +
             std::string(kArchiveExtensions.front()));
  if (!choice) return;
  // The dialog runs a main loop, so a load may commit meanwhile and on_committed() swap shown_.
  // The reference held in page keeps the old address from being used again, so comparing the
  // pointers is enough.
  if (shown_ != page.get()) {
    report(_("Another page was shown before this one could be saved, so nothing was saved."));
    return;
  }
  write(*choice, page.get());
}

// The desktop's dialog says nothing while the kind is chosen, so the name is made to fit the
// kind afterwards; where that names another file that is there, the user is asked about it.
std::optional<SaveAsDialog::Choice> SaveAsDialog::choose(std::string name) {
  std::size_t kind = kArchive;
  // Each round opens a new dialog. When the user declines to replace a file, the adjusted name,
  // the kind and the folder carry over, so the next dialog opens where this one ended.
  for (;;) {
    auto dialog = platform::DesktopFileChooser(_("Save Web Page"), Gtk::FILE_CHOOSER_ACTION_SAVE,
                                               window_of(view_));
    dialog->set_do_overwrite_confirmation(true);
    for (const platform::FileFilterEntry& entry : platform::ParseFilter(_(kSaveKinds)))
      dialog->add_filter(platform::ToolkitFileFilter(entry));
    // The list keeps the order in which the filters were added, so a filter's index is also its
    // kind.
    const std::vector<Glib::RefPtr<Gtk::FileFilter>> filters = dialog->list_filters();
    dialog->set_filter(filters[kind]);
    if (!folder_.empty()) dialog->set_current_folder(folder_);
    dialog->set_current_name(name);
    const int response = dialog->run();
    // Read before the response is looked at, so that a cancelled dialog is remembered too.
    folder_ = dialog->get_current_folder();
    if (response != Gtk::RESPONSE_ACCEPT) return std::nullopt;

    const auto picked = std::find(filters.begin(), filters.end(), dialog->get_filter());
    // A dialog that gives back none of these filters is taken to mean the archive.
    kind = picked == filters.end() ? kArchive : static_cast<std::size_t>(picked - filters.begin());
    const std::string chosen = dialog->get_filename();
    name = NameForKind(Glib::path_get_basename(chosen), kKindExtensions[kind]);
    const std::string path = Glib::build_filename(Glib::path_get_dirname(chosen), name);
    // With the archive kind, "notes.html" becomes "notes.mhtml". The dialog has confirmed only the
    // name it was given, so an unchanged path needs no second question, while a changed one that
    // exists does.
    if (path == chosen || !Glib::file_test(path, Glib::FILE_TEST_EXISTS) || may_replace(path))
      return Choice{path, kind};
    folder_ = Glib::path_get_dirname(path);
  }
}

bool SaveAsDialog::may_replace(const std::string& path) {
  Gtk::MessageDialog question(
      platform::FormatText(
          // Translators: the file's name.
          _("A file named \u201c%s\u201d already exists. Do you want to replace it?"),
          Glib::path_get_basename(path).c_str()),
      false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE, true);
  if (Gtk::Window* owner = window_of(view_)) question.set_transient_for(*owner);
  question.set_secondary_text(platform::FormatText(
      // Translators: the folder's name.
      _("The file already exists in \u201c%s\u201d. Replacing it will overwrite its contents."),
      Glib::filename_display_name(Glib::path_get_dirname(path)).c_str()));
  question.add_button(_("_Cancel"), Gtk::RESPONSE_CANCEL);
  question.add_button(_("_Replace"), Gtk::RESPONSE_ACCEPT);
  question.set_default_response(Gtk::RESPONSE_ACCEPT);
  // Closing the question in any other way, such as with Escape, counts as a no.
  return question.run() == Gtk::RESPONSE_ACCEPT;
}

void SaveAsDialog::write(const Choice& choice, WebKitWebResource* page) {
  auto pending = std::make_unique<PendingSave>(PendingSave{choice.path});
  if (choice.kind == kArchive) {
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(
        g_file_new_for_path(pending->path.c_str()), &g_object_unref);
    // The archive is made from what the view shows, not from page, so run() must first have
    // checked that the two still agree. Releasing pending hands it to archive_saved(), which frees
    // it.
    webkit_web_view_save_to_file(view_, file.get(), WEBKIT_SAVE_MODE_MHTML, cancellable_,
                                 archive_saved, pending.release());
  } else {
    // Only the reading starts here; page_bytes_read() writes the file once the bytes have come.
    webkit_web_resource_get_data(page, cancellable_, page_bytes_read, pending.release());
  }
}

}  // namespace browser
