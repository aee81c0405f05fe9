// Where a download is saved: the user says so in a modal save dialog. The question goes
// through an interface, so that tests can answer it.
#pragma once

#include <glibmm/refptr.h>
#include <sigc++/trackable.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Gtk {
class FileChooserNative;
class Window;
}  // namespace Gtk

namespace browser {

class SaveLocationChooser {
 public:
  using Answer = std::function<void(std::optional<std::string> path)>;
  SaveLocationChooser() = default;
  SaveLocationChooser(const SaveLocationChooser&) = delete;
  SaveLocationChooser& operator=(const SaveLocationChooser&) = delete;
  virtual ~SaveLocationChooser() = default;

  // Asks where to save a file offered as suggested_name, one question at a time. Calls answer
  // once, after choose returns, with the path chosen or nothing when the user cancels; a
  // chooser that goes away first never answers.
  virtual void choose(Gtk::Window* parent, const std::string& suggested_name, Answer answer) = 0;
};

// The desktop's modal save dialog: the suggested name in the downloads folder, and a
// confirmation before an existing file is replaced.
class SaveDialogChooser : public SaveLocationChooser, public sigc::trackable {
 public:
  SaveDialogChooser();
  ~SaveDialogChooser() override;
  void choose(Gtk::Window* parent, const std::string& suggested_name, Answer answer) override;

 private:
  void on_response(int response);

  Glib::RefPtr<Gtk::FileChooserNative> dialog_;
  Answer answer_;
};

}  // namespace browser
