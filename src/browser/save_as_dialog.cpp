#include "browser/save_as_dialog.h"

#include <gtkmm/filechooserdialog.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"
#include "browser/save_name.h"
#include "platform/common_dialog.h"

namespace browser {
namespace {

// The kinds of file written, the first one offered, and the extension of each.
constexpr const char* kSaveKinds =
    "Web Archive, single file (*.mhtml)|*.mhtml|Web Page, HTML only (*.html;*.htm)|*.html;*.htm";
constexpr std::array<const char*, 2> kSaveExtensions = {".mhtml", ".html"};
constexpr std::size_t kArchive = 0;

// The writing is finished by the engine and GIO after the dialog has gone; only the name of
// the file goes along, so nothing refers back to the dialog.
struct PendingSave {
  std::string path;
};

void report_failure(const GError* error) {
  const std::string reason = error->message;
  Guarded([&] { throw BrowserError("The page could not be saved. " + reason); });
}

// False, and nothing reported, when the write was abandoned.
bool finished(GError* error) {
  if (!error) return true;
  if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) report_failure(error);
  g_error_free(error);
  return false;
}

void archive_saved(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  GError* error = nullptr;
  webkit_web_view_save_to_file_finish(WEBKIT_WEB_VIEW(view), result, &error);
  finished(error);
}

void page_bytes_read(GObject* resource, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingSave> pending(static_cast<PendingSave*>(data));
  GError* error = nullptr;
  gsize length = 0;
  std::unique_ptr<guchar, decltype(&g_free)> bytes(
      webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(resource), result, &length, &error),
      &g_free);
  if (!finished(error)) return;
  std::unique_ptr<GFile, decltype(&g_object_unref)> file(g_file_new_for_path(pending->path.c_str()),
                                                         &g_object_unref);
  g_file_replace_contents(file.get(), reinterpret_cast<const char*>(bytes.get()), length, nullptr,
                          FALSE, G_FILE_CREATE_NONE, nullptr, nullptr, &error);
  finished(error);
}

// The modal save dialog, offering the kinds in order; the name follows the kind picked.
class SaveChooser : public Gtk::FileChooserDialog {
 public:
  SaveChooser(WebKitWebView* view, const std::string& folder, const std::string& name)
      : Gtk::FileChooserDialog("Save Web Page", Gtk::FILE_CHOOSER_ACTION_SAVE) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    if (gtk_widget_is_toplevel(top))
      gtk_window_set_transient_for(GTK_WINDOW(gobj()), GTK_WINDOW(top));
    add_button("_Cancel", Gtk::RESPONSE_CANCEL);
    add_button("_Save", Gtk::RESPONSE_ACCEPT);
    set_default_response(Gtk::RESPONSE_ACCEPT);
    set_do_overwrite_confirmation(true);
    set_local_only(true);
    for (const platform::FileFilterEntry& kind : platform::ParseFilter(kSaveKinds)) {
      filters_.push_back(platform::ToolkitFileFilter(kind));
      add_filter(filters_.back());
    }
    set_filter(filters_[kArchive]);
    if (!folder.empty()) set_current_folder(folder);
    set_current_name(name + kSaveExtensions[kArchive]);
    property_filter().signal_changed().connect([this] {
      set_current_name(WithSaveExtension(std::string(get_current_name()), kSaveExtensions[kind()]));
    });
  }

  std::size_t kind() {
    const auto shown = std::find(filters_.begin(), filters_.end(), get_filter());
    return shown == filters_.end() ? kArchive : static_cast<std::size_t>(shown - filters_.begin());
  }

 private:
  std::vector<Glib::RefPtr<Gtk::FileFilter>> filters_;
};

}  // namespace

SaveAsDialog::SaveAsDialog(WebKitWebView* view) : view_(view), cancellable_(g_cancellable_new()) {}

SaveAsDialog::~SaveAsDialog() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
}

void SaveAsDialog::run() {
  // The page shown now is the one saved, whatever happens while the user chooses.
  WebKitWebResource* shown = webkit_web_view_get_main_resource(view_);
  if (!shown) throw BrowserError("There is no page to save.");
  std::unique_ptr<WebKitWebResource, decltype(&g_object_unref)> page(
      WEBKIT_WEB_RESOURCE(g_object_ref(shown)), &g_object_unref);

  const gchar* title = webkit_web_view_get_title(view_);
  const gchar* uri = webkit_web_view_get_uri(view_);
  SaveChooser dialog(view_, folder_, SuggestedSaveName(title ? title : "", uri ? uri : ""));
  const int response = dialog.run();
  folder_ = dialog.get_current_folder();
  if (response != Gtk::RESPONSE_ACCEPT) return;

  auto pending = std::make_unique<PendingSave>(PendingSave{dialog.get_filename()});
  if (dialog.kind() == kArchive) {
    std::unique_ptr<GFile, decltype(&g_object_unref)> file(
        g_file_new_for_path(pending->path.c_str()), &g_object_unref);
    webkit_web_view_save_to_file(view_, file.get(), WEBKIT_SAVE_MODE_MHTML, cancellable_,
                                 archive_saved, pending.release());
  } else {
    webkit_web_resource_get_data(page.get(), cancellable_, page_bytes_read, pending.release());
  }
}

}  // namespace browser
