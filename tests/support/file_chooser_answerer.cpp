#include "file_chooser_answerer.h"

#include <glibmm/main.h>
#include <glibmm/miscutils.h>

#include <algorithm>

namespace testing_support {
namespace {

template <typename Dialog>
Dialog* open_dialog() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->get_mapped()) return dialog;
  return nullptr;
}

}  // namespace

FileChooserAnswerer::FileChooserAnswerer(std::vector<Answer> answers)
    : answers_(std::move(answers)) {
  // A modal dialog runs its own loop, so it is found from a timer rather than waited for.
  poll_ = Glib::signal_timeout().connect([this] { return tick(); }, 20);
}

FileChooserAnswerer::~FileChooserAnswerer() {
  poll_.disconnect();
  dialog_unmapped_.disconnect();
}

bool FileChooserAnswerer::tick() {
  // Asked whether a file may be replaced: by the chooser itself, or once it has closed.
  if (auto* question = open_dialog<Gtk::MessageDialog>(); question && !seen_.empty()) {
    reply(*question);
    return true;
  }
  Gtk::FileChooserDialog* dialog = open_dialog<Gtk::FileChooserDialog>();
  if (!dialog) return true;
  if (dialog != dialog_) {
    dialog_unmapped_.disconnect();
    dialog_ = dialog;
    dialog_unmapped_ = dialog->signal_unmap().connect([this] { dialog_ = nullptr; });
    step_ = Step::Opening;
    ticks_waited_ = 0;
  }
  switch (step_) {
    case Step::Opening:
      // A folder given to the dialog shows only once it has loaded.
      if (dialog->get_current_folder().empty() && ++ticks_waited_ < 10) return true;
      start(*dialog);
      return true;
    case Step::Choosing:
      // So does a file chosen in it.
      if (dialog->get_filename() == chosen_path_ || ++ticks_waited_ > 100) {
        step_ = Step::Answered;
        dialog->response(Gtk::RESPONSE_ACCEPT);
      }
      return true;
    case Step::Answered:
      // The dialog may still check the name before it closes.
      return true;
  }
  return true;
}

void FileChooserAnswerer::start(Gtk::FileChooserDialog& dialog) {
  Seen seen;
  seen.title = dialog.get_title();
  seen.action = dialog.get_action();
  seen.folder = dialog.get_current_folder();
  if (seen.action == Gtk::FILE_CHOOSER_ACTION_SAVE) seen.current_name = dialog.get_current_name();
  seen.filters = dialog.list_filters();
  const auto shown = std::find(seen.filters.begin(), seen.filters.end(), dialog.get_filter());
  seen.filter_index =
      shown == seen.filters.end() ? -1 : static_cast<int>(shown - seen.filters.begin());
  seen.confirms_overwrite = dialog.get_do_overwrite_confirmation();
  seen_.push_back(seen);

  const Answer answer = seen_.size() <= answers_.size() ? answers_[seen_.size() - 1] : Answer{};
  if (answer.path.empty()) {
    step_ = Step::Answered;
    dialog.response(Gtk::RESPONSE_CANCEL);
    return;
  }
  if (answer.filter_index >= 0) dialog.set_filter(seen.filters.at(answer.filter_index));
  if (seen.action == Gtk::FILE_CHOOSER_ACTION_SAVE) {
    dialog.set_current_folder(Glib::path_get_dirname(answer.path));
    dialog.set_current_name(Glib::path_get_basename(answer.path));
  } else {
    dialog.select_filename(answer.path);
  }
  step_ = Step::Choosing;
  chosen_path_ = answer.path;
  ticks_waited_ = 0;
}

void FileChooserAnswerer::reply(Gtk::MessageDialog& question) {
  seen_.back().question = question.property_text().get_value();
  const bool replace = seen_.size() <= answers_.size() && answers_[seen_.size() - 1].replace;
  // A chooser still open after a "no" is a new question to the user.
  if (!replace) step_ = Step::Opening;
  question.response(replace ? Gtk::RESPONSE_ACCEPT : Gtk::RESPONSE_CANCEL);
}

bool filter_passes(const Glib::RefPtr<Gtk::FileFilter>& filter, const std::string& name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name.c_str();
  return gtk_file_filter_filter(filter->gobj(), &info);
}

}  // namespace testing_support
