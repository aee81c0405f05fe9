// Answering file dialogs from a test: each one that opens is read, then answered with the next
// of the answers given. The desktop's file chooser, where no portal serves it, shows the
// toolkit's dialog among the program's windows, and that is the one answered.
#pragma once

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/messagedialog.h>

#include <string>
#include <vector>

namespace testing_support {

class FileChooserAnswerer {
 public:
  struct Answer {
    std::string path;       // the file chosen; "" cancels the dialog
    int filter_index = -1;  // the filter picked first, or -1 to leave it
    bool replace = true;    // the answer to "replace?" if it is asked; no means choose again
  };
  // What a file dialog showed when it opened.
  struct Seen {
    std::string title;
    Gtk::FileChooserAction action = Gtk::FILE_CHOOSER_ACTION_OPEN;
    std::string folder;
    std::string current_name;  // the name field of a save dialog
    std::vector<Glib::RefPtr<Gtk::FileFilter>> filters;
    int filter_index = -1;
    bool confirms_overwrite = false;
    std::string question;  // "replace?" as asked after the answer, if it was
  };

  // Dialogs beyond the answers given are cancelled.
  explicit FileChooserAnswerer(std::vector<Answer> answers);
  ~FileChooserAnswerer();
  FileChooserAnswerer(const FileChooserAnswerer&) = delete;
  FileChooserAnswerer& operator=(const FileChooserAnswerer&) = delete;

  const std::vector<Seen>& seen() const { return seen_; }

 private:
  bool tick();
  void start(Gtk::FileChooserDialog& dialog);
  void reply(Gtk::MessageDialog& question);

  enum class Step { Opening, Choosing, Answered };
  std::vector<Answer> answers_;
  std::vector<Seen> seen_;
  Gtk::FileChooserDialog* dialog_ = nullptr;  // the one being answered, until it closes
  sigc::connection dialog_unmapped_;
  Step step_ = Step::Opening;
  std::string chosen_path_;
  int ticks_waited_ = 0;
  sigc::connection poll_;
};

// Whether the filter lets a file of this name through.
bool filter_passes(const Glib::RefPtr<Gtk::FileFilter>& filter, const std::string& name);

}  // namespace testing_support
