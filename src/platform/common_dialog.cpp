/*
 * Shows a native GTK file chooser behind a dialog object whose properties are set before ShowOpen
 * and read after it. ShowOpen packs the properties into a request, hands it to the chooser_
 * callable and copies the answer back. ShowFileOpenDialog answers such a request with the real
 * chooser. The folder and filter carry over from one showing to the next.
 */
#include "platform/common_dialog.h"

#include <glibmm/miscutils.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "platform/translation.h"

namespace platform {

Glib::RefPtr<Gtk::FileFilter> ToolkitFileFilter(const FileFilterEntry& entry) {
  auto filter = Gtk::FileFilter::create();
  filter->set_name(entry.description);
  for (const std::string& pattern : entry.patterns) filter->add_pattern(FileNameGlob(pattern));
  return filter;
}

Glib::RefPtr<Gtk::FileChooserNative> DesktopFileChooser(const std::string& title,
                                                        Gtk::FileChooserAction action,
                                                        Gtk::Window* owner) {
  // A portal's own labels would otherwise say "Select" where the program's dialog says "Open".
  auto chooser = Gtk::FileChooserNative::create(
      title, action, action == Gtk::FILE_CHOOSER_ACTION_SAVE ? _("_Save") : _("_Open"),
      _("_Cancel"));
  // Ties the dialog to its owner, so that the window manager keeps it above that window.
  if (owner) chooser->set_transient_for(*owner);
  chooser->set_modal(true);
  // Limits the choice to files that have a local path, which get_filename needs.
  chooser->set_local_only(true);
  return chooser;
}

CommonDialog::CommonDialog(Gtk::Window* owner, Chooser chooser)
    : owner_(owner), chooser_(std::move(chooser)) {}

void CommonDialog::ShowOpen() {
  // FilterIndex counts from 1 and the request from 0, so 1 goes out as 0 and is raised by one
  // again on return.
  OpenRequest request{owner_, DialogTitle, ParseFilter(Filter), FilterIndex - 1, folder_, FileName};
  const OpenAnswer answer = chooser_(request);
  // Folder and filter are stored before the cancel test, so they are remembered even when nothing
  // is chosen; FileName then keeps its old value.
  folder_ = answer.folder;
  FilterIndex = answer.filter_index + 1;
  if (!answer.accepted) {
    if (CancelError) throw CommonDialogError(_("Cancel was selected."));
    return;
  }
  FileName = answer.file_name;
}

CommonDialog::OpenAnswer CommonDialog::ShowFileOpenDialog(const OpenRequest& request) {
  auto dialog = DesktopFileChooser(request.title.empty() ? "Open" : request.title,
                                   Gtk::FILE_CHOOSER_ACTION_OPEN, request.owner);
  // Kept in the order of the request's entries, so that a position here is also the filter index.
  std::vector<Glib::RefPtr<Gtk::FileFilter>> filters;
  for (const FileFilterEntry& entry : request.filters) {
    filters.push_back(ToolkitFileFilter(entry));
    dialog->add_filter(filters.back());
  }
  // An index outside the list, such as -1 from a FilterIndex of 0, leaves the starting filter to
  // the toolkit.
  if (request.filter_index >= 0 && request.filter_index < static_cast<int>(filters.size()))
    dialog->set_filter(filters[request.filter_index]);
  // The last file is chosen again when it lies where the dialog opens.
  if (!request.file_name.empty() &&
      (request.folder.empty() || Glib::path_get_dirname(request.file_name) == request.folder)) {
    // Selecting a file also moves the chooser to that file's folder, hence the test that it agrees
    // with the remembered one.
    dialog->select_filename(request.file_name);
  } else if (!request.folder.empty()) {
    dialog->set_current_folder(request.folder);
  }

  OpenAnswer answer;
  // Blocks until the user answers, while the main loop goes on running.
  answer.accepted = dialog->run() == Gtk::RESPONSE_ACCEPT;
  if (answer.accepted) answer.file_name = dialog->get_filename();
  answer.folder = dialog->get_current_folder();
  const auto shown = std::find(filters.begin(), filters.end(), dialog->get_filter());
  // When no filter of the list is active the answer is 0, which ShowOpen turns into a FilterIndex
  // of 1.
  answer.filter_index = shown == filters.end() ? 0 : static_cast<int>(shown - filters.begin());
  return answer;
}

}  // namespace platform
