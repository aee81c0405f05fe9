// The browser control's "Find Files or Folders" dialog: a modeless window that searches
// below a folder by name and contained text and lists what it finds as the search goes.
#pragma once

#include <glibmm/dispatcher.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/filechooserbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "platform/file_search_job.h"
#include "platform/translation.h"

namespace platform {

class FindFilesDialog : public Gtk::Window {
 public:
  // Searching is what each search runs: SearchFiles, or a stand-in for it.
  explicit FindFilesDialog(FileSearchJob::Search Searching = SearchFiles);
  ~FindFilesDialog() override;

  // Shows the dialog above the window that holds owner, or raises it when already shown.
  void present_over(Gtk::Widget& owner);

  // The folder the button shows, which the user may change there.
  void set_look_in(const std::string& folder);
  std::string look_in() const { return look_in_button.get_filename(); }
  bool searching() const { return job_ != nullptr; }

  struct Columns : Gtk::TreeModelColumnRecord {
    Columns();
    Gtk::TreeModelColumn<Glib::ustring> name, folder, size, modified;
    Gtk::TreeModelColumn<int64_t> size_bytes, modified_seconds;  // what the columns sort by
    Gtk::TreeModelColumn<std::string> path;  // as the file system spells it, for opening
  };
  const Columns columns;

  Gtk::Entry named_field;
  Gtk::Entry containing_field;
  Gtk::FileChooserButton look_in_button{Gtk::FILE_CHOOSER_ACTION_SELECT_FOLDER};
  Gtk::CheckButton subfolders{_("Include _subfolders"), true};
  Gtk::Button find_now{_("_Find Now"), true};
  Gtk::Button stop{_("S_top"), true};
  Gtk::Button new_search{_("Ne_w Search"), true};
  Glib::RefPtr<Gtk::ListStore> result_rows;
  Gtk::TreeView results;
  Gtk::Label status;

 protected:
  bool on_delete_event(GdkEventAny* event) override;
  void on_hide() override;

 private:
  void lay_out();
  Gtk::Widget& lay_out_fields();
  Gtk::Widget& lay_out_buttons();
  void lay_out_results();
  void on_find_now_clicked();
  void on_stop_clicked();
  void on_new_search_clicked();
  void on_search_update();
  void on_results_row_activated(const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn* column);
  void add_row(const FoundItem& item);
  void show_searching(bool searching);
  void show_count(const SearchCounts& counts, bool done, bool stopped);

  const FileSearchJob::Search searching_;
  Gtk::ScrolledWindow results_scroller_;
  // Declared before the job: the job's thread wakes the window through it until the job
  // lets go of the thread.
  Glib::Dispatcher search_update_;
  // The search under way. A search that is stopped or replaced is let go of, never waited
  // for: its thread may hang in a read for as long as the file system does.
  std::unique_ptr<FileSearchJob> job_;
};

}  // namespace platform
