// CommonDialog1: the modal file-open dialog, kept as a control with properties. What it
// held at the end of one showing (the folder, the chosen filter, the file name) is where
// the next showing starts.
#pragma once

#include <glibmm/refptr.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/file_filter.h"

#include <gtkmm/filechooser.h>

namespace Gtk {
class FileChooserNative;
class FileFilter;
class Window;
}  // namespace Gtk

namespace platform {

// The user cancelled a showing while CancelError was True.
class CommonDialogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommonDialog {
 public:
  // What one showing of the open dialog starts from.
  struct OpenRequest {
    Gtk::Window* owner = nullptr;
    std::string title;
    std::vector<FileFilterEntry> filters;
    int filter_index = 0;  // into filters
    std::string folder;    // "" for the dialog's own choice
    std::string file_name;
  };
  // How the user left it.
  struct OpenAnswer {
    bool accepted = false;
    std::string file_name;
    std::string folder;
    int filter_index = 0;
  };
  // Shows the dialog and waits for the user.
  using Chooser = std::function<OpenAnswer(const OpenRequest&)>;

  explicit CommonDialog(Gtk::Window* owner, Chooser chooser = ShowFileOpenDialog);
  CommonDialog(const CommonDialog&) = delete;
  CommonDialog& operator=(const CommonDialog&) = delete;

  // Shows the modal file-open dialog. FileName then holds the chosen file's full path; a
  // cancel leaves it as it was and, when CancelError is True, throws CommonDialogError.
  void ShowOpen();

  // Another way of asking the user, in place of the toolkit's dialog.
  void set_chooser(Chooser chooser) { chooser_ = std::move(chooser); }

  std::string DialogTitle;
  bool CancelError = false;
  std::string Filter;
  std::string FileName;
  int FilterIndex = 1;  // the filter shown first, counted from 1, as the user last left it

  // The toolkit's modal file-open dialog.
  static OpenAnswer ShowFileOpenDialog(const OpenRequest& request);

 private:
  Gtk::Window* owner_;
  Chooser chooser_;
  std::string folder_;
};

// The toolkit's filter for one entry of a filter list: patterns alone, as a desktop portal
// takes them.
Glib::RefPtr<Gtk::FileFilter> ToolkitFileFilter(const FileFilterEntry& entry);

// The desktop's own file dialog, modal over owner (when there is one) and for local files:
// through the desktop portal where the program runs sandboxed, the toolkit's dialog elsewhere.
Glib::RefPtr<Gtk::FileChooserNative> DesktopFileChooser(const std::string& title,
                                                        Gtk::FileChooserAction action,
                                                        Gtk::Window* owner);

}  // namespace platform
