/*
 * Asks for a download's path through one dialog, made at the first question and reused afterwards.
 * choose() stores the callback and shows the dialog without waiting; on_response() hides it and
 * passes on the path, or nothing. There is room for one callback, so a new question must wait for
 * the last answer.
 */
#include "browser/save_location.h"

#include <glib.h>
#include <gtkmm/dialog.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

#include "platform/common_dialog.h"
#include "platform/translation.h"

namespace browser {
namespace {

std::string downloads_folder() {
  // GLib gives null when no downloads folder is set up; the home folder then stands in.
  const gchar* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  return folder ? folder : g_get_home_dir();
}

}  // namespace

SaveDialogChooser::SaveDialogChooser() = default;

SaveDialogChooser::~SaveDialogChooser() = default;

void SaveDialogChooser::choose(Gtk::Window* parent, const std::string& suggested_name,
                               Answer answer) {
  if (!dialog_) {
    dialog_ = platform::DesktopFileChooser(_("Save File"), Gtk::FILE_CHOOSER_ACTION_SAVE, parent);
    dialog_->set_do_overwrite_confirmation(true);
    dialog_->signal_response().connect(sigc::mem_fun(*this, &SaveDialogChooser::on_response));
  } else if (parent) {
    dialog_->set_transient_for(*parent);
  }
  answer_ = std::move(answer);
  dialog_->set_current_folder(downloads_folder());
  dialog_->set_current_name(suggested_name);
  dialog_->show();
}

void SaveDialogChooser::on_response(int response) {
  std::optional<std::string> path;
  if (response == Gtk::RESPONSE_ACCEPT) path = dialog_->get_filename();
  dialog_->hide();
  // The answer may ask the next question at once.
  Answer answer = std::move(answer_);
  // Emptied before the call, so that a callback stored by a nested choose() is not wiped out.
  answer_ = nullptr;
  if (answer) answer(std::move(path));
}

}  // namespace browser
