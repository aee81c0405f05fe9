/*
 * Runs file searches from a window and lists what they find. Find Now turns the fields into
 * criteria and starts a job on its own thread; that thread only emits search_update_, and
 * on_search_update then takes the finds in batches and adds them as rows. job_ is set from the
 * start of a search until its last batch has been taken or a new search discards it, and the
 * handlers test it to know whether one is under way.
 */
#include "platform/find_files_dialog.h"

#include <gdkmm/display.h>
#include <giomm/appinfo.h>
#include <glibmm/convert.h>
#include <glibmm/datetime.h>
#include <glibmm/miscutils.h>
#include <gtkmm/buttonbox.h>
#include <gtkmm/grid.h>

#include "platform/message_box.h"
#include "platform/translation.h"

namespace platform {
namespace {

// The name of the button that opens it, which stays as it is in every language.
constexpr char kTitle[] = "Find Files or Folders";

// Rows added to the list per turn of the main loop; the rest wait for the next turn, so the
// window stays responsive when a search finds a great many items at once.
constexpr size_t kRowsPerTurn = 500;

// The count goes in as text, so the translated format needs only %s whatever the width of the
// integer.
std::string counted_items(uint64_t count) {
  // Translators: a count of the files and folders that Find Files found.
  return FormatText(ngettext("%s item", "%s items", count), std::to_string(count).c_str());
}

std::string size_text(const FoundItem& item) {
  if (item.IsFolder) return {};
  // g_format_size returns a newly allocated string, which is copied and then released with g_free.
  gchar* text = g_format_size(static_cast<guint64>(item.Size));
  std::string result(text);
  g_free(text);
  return result;
}

std::string modified_text(int64_t seconds) {
  // This overload of create_now_local takes seconds since 1970 and gives that moment in local
  // time, not the current time.
  return Glib::DateTime::create_now_local(seconds).format("%Y-%m-%d %H:%M");
}

// The underscore in text marks the access key, which moves the focus to field. The label is
// managed, so the container it is put in owns it.
Gtk::Label& field_label(const char* text, Gtk::Widget& field) {
  auto* label = Gtk::manage(new Gtk::Label(text, Gtk::ALIGN_START, Gtk::ALIGN_CENTER, true));
  label->set_mnemonic_widget(field);
  return *label;
}

}  // namespace

// Four columns are shown. The others carry what the shown text cannot: size_bytes and
// modified_seconds for sorting, path for opening the file. The list store is created from this
// record, so a column has to be added here before it can be used in a row.
FindFilesDialog::Columns::Columns() {
  add(name);
  add(folder);
  add(size);
  add(modified);
  add(size_bytes);
  add(modified_seconds);
  add(path);
}

FindFilesDialog::FindFilesDialog(FileSearchJob::Search Searching)
    : result_rows(Gtk::ListStore::create(columns)), searching_(std::move(Searching)) {
  set_title(kTitle);
  set_default_size(660, 440);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  lay_out();
  set_look_in(Glib::get_home_dir());
  subfolders.set_active(true);
  show_searching(false);

  find_now.signal_clicked().connect(sigc::mem_fun(*this, &FindFilesDialog::on_find_now_clicked));
  stop.signal_clicked().connect(sigc::mem_fun(*this, &FindFilesDialog::on_stop_clicked));
  new_search.signal_clicked().connect(
      sigc::mem_fun(*this, &FindFilesDialog::on_new_search_clicked));
  results.signal_row_activated().connect(
      sigc::mem_fun(*this, &FindFilesDialog::on_results_row_activated));
  // Connected once for all searches, so a late wake can arrive when its job is gone; the handler
  // checks for that.
  search_update_.connect(sigc::mem_fun(*this, &FindFilesDialog::on_search_update));
}

FindFilesDialog::~FindFilesDialog() = default;

void FindFilesDialog::lay_out() {
  lay_out_results();
  status.set_halign(Gtk::ALIGN_START);
  auto* layout = Gtk::manage(new Gtk::Grid);
  layout->set_border_width(10);
  layout->set_row_spacing(8);
  layout->set_column_spacing(12);
  layout->attach(lay_out_fields(), 0, 0);
  layout->attach(lay_out_buttons(), 1, 0);
  layout->attach(results_scroller_, 0, 1, 2, 1);
  layout->attach(status, 0, 2, 2, 1);
  add(*layout);
  layout->show_all();
  // Works only on a button that can be the default, which lay_out_buttons sets, and that is
  // already inside the window, so it comes last. Enter in either text field then presses Find Now.
  find_now.grab_default();
}

Gtk::Widget& FindFilesDialog::lay_out_fields() {
  auto* fields = Gtk::manage(new Gtk::Grid);
  fields->set_row_spacing(6);
  fields->set_column_spacing(8);
  fields->set_hexpand(true);
  named_field.set_hexpand(true);
  named_field.set_activates_default(true);
  containing_field.set_activates_default(true);
  // Translators: the title of the dialog that picks the folder to search.
  look_in_button.set_title(_("Look In"));
  fields->attach(field_label(_("_Named:"), named_field), 0, 0);
  fields->attach(named_field, 1, 0);
  fields->attach(field_label(_("_Containing text:"), containing_field), 0, 1);
  fields->attach(containing_field, 1, 1);
  fields->attach(field_label(_("_Look in:"), look_in_button), 0, 2);
  fields->attach(look_in_button, 1, 2);
  fields->attach(subfolders, 1, 3);
  return *fields;
}

Gtk::Widget& FindFilesDialog::lay_out_buttons() {
  auto* buttons = Gtk::manage(new Gtk::ButtonBox(Gtk::ORIENTATION_VERTICAL));
  buttons->set_layout(Gtk::BUTTONBOX_START);
  buttons->set_spacing(6);
  for (Gtk::Button* button : {&find_now, &stop, &new_search}) buttons->add(*button);
  find_now.set_can_default(true);
  return *buttons;
}

void FindFilesDialog::lay_out_results() {
  auto add_column = [this](const char* title, auto& column, auto& sort_by, int width) {
    // append_column returns the new number of columns, so the index of the one just added is one
    // less.
    const int index = results.append_column(title, column) - 1;
    Gtk::TreeViewColumn* view_column = results.get_column(index);
    view_column->set_resizable(true);
    view_column->set_fixed_width(width);
    view_column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    // Sorting may use another column than the one shown: as text, "10 kB" would come before "9
    // kB", while the byte counts sort correctly.
    view_column->set_sort_column(sort_by);
  };
  add_column(_("Name"), columns.name, columns.name, 170);
  add_column(_("In Folder"), columns.folder, columns.folder, 230);
  add_column(_("Size"), columns.size, columns.size_bytes, 80);
  add_column(_("Modified"), columns.modified, columns.modified_seconds, 135);
  // Index 2 is Size, by the order of the calls above; its text is aligned to the right.
  results.get_column_cell_renderer(2)->set_alignment(1.0, 0.5);
  results.set_model(result_rows);
  // Fixed height mode requires every column to have fixed sizing, which add_column sets, so this
  // has to follow those calls. It spares the view from measuring each row of a long list.
  results.set_fixed_height_mode(true);
  results_scroller_.add(results);
  results_scroller_.set_shadow_type(Gtk::SHADOW_IN);
  results_scroller_.set_vexpand(true);
  results_scroller_.set_hexpand(true);
}

void FindFilesDialog::present_over(Gtk::Widget& owner) {
  Gtk::Container* top = owner.get_toplevel();
  // get_toplevel returns the topmost widget even when that is not a window, hence both checks.
  // Without a window the dialog is still presented, only with its parent unchanged.
  if (auto* window = dynamic_cast<Gtk::Window*>(top); window && window->get_is_toplevel())
    set_transient_for(*window);
  present();
}

void FindFilesDialog::set_look_in(const std::string& folder) {
  look_in_button.set_current_folder(folder);
}

void FindFilesDialog::on_find_now_clicked() {
  // One search at a time: replacing job_ here would drop the running search and mix up its rows
  // with the new ones.
  if (job_) return;
  result_rows->clear();
  FileSearchCriteria criteria{named_field.get_text(), containing_field.get_text(), look_in(),
                              subfolders.get_active()};
  // The callback runs on the search's thread, so it must not touch widgets or job_; it only emits.
  // searching_ is copied into the job and stays here for the next search.
  job_ = std::make_unique<FileSearchJob>(std::move(criteria), [this] { search_update_.emit(); },
                                         searching_);
  show_searching(true);
  show_count({}, false, false);
}

void FindFilesDialog::on_stop_clicked() {
  if (!job_) return;
  // Only a request. job_ stays set so that finds still waiting are listed, and Find Now stays
  // disabled until on_search_update sees the end.
  job_->Stop();
  stop.set_sensitive(false);
}

// Unlike Stop, this discards finds not yet taken. The folder and the subfolders choice are kept
// for the next search.
void FindFilesDialog::on_new_search_clicked() {
  job_.reset();  // stops the search, and nothing more of it comes here
  result_rows->clear();
  named_field.set_text("");
  containing_field.set_text("");
  status.set_text("");
  show_searching(false);
  named_field.grab_focus();
}

void FindFilesDialog::on_search_update() {
  if (!job_) return;  // a wake from a search already ended
  // With 1200 items waiting and the search over, three turns add 500, 500 and 200 rows; the first
  // two report More, the last Done.
  FileSearchJob::Update update = job_->Take(kRowsPerTurn);
  for (const FoundItem& item : update.Items) add_row(item);
  // The job wakes the owner only when its thread has something new, and a finished search has
  // nothing, so the rest of the items would stay untaken without this.
  if (update.More) search_update_.emit();
  if (!update.Done) {
    show_count(update.Counts, false, false);
    return;
  }
  // The job is released and the buttons are reset before any message is shown, so a new search can
  // start from here on.
  job_.reset();
  show_searching(false);
  if (update.Error.empty()) {
    show_count(update.Counts, true, update.Stopped);
    return;
  }
  status.set_text("");
  MsgBox(update.Error, kTitle);
}

void FindFilesDialog::add_row(const FoundItem& item) {
  Gtk::TreeModel::Row row = *result_rows->append();
  // The display names are valid UTF-8 and may differ from the real bytes of the name; path keeps
  // those bytes, so the file can still be opened.
  row[columns.name] = Glib::filename_display_name(item.Name);
  row[columns.folder] = Glib::filename_display_name(item.Folder);
  row[columns.size] = size_text(item);
  row[columns.modified] = modified_text(item.Modified);
  row[columns.size_bytes] = item.Size;
  row[columns.modified_seconds] = item.Modified;
  row[columns.path] = Glib::build_filename(item.Folder, item.Name);
}

void FindFilesDialog::show_searching(bool searching) {
  find_now.set_sensitive(!searching);
  stop.set_sensitive(searching);
}

// stopped matters only when done is true. With 3 items found among 120 entries the running text is
// "Searching: 3 items found (120 looked at)"; its plural form follows the entries looked at, since
// the found count is already a finished phrase.
void FindFilesDialog::show_count(const SearchCounts& counts, bool done, bool stopped) {
  const std::string found = counted_items(counts.Found);
  if (!done)
    // Translators: a count of the items found so far, then of the files and folders looked at.
    status.set_text(FormatText(ngettext("Searching: %s found (%s looked at)",
                                        "Searching: %s found (%s looked at)", counts.LookedAt),
                               found.c_str(), std::to_string(counts.LookedAt).c_str()));
  else if (stopped)
    // Translators: a count of the items found.
    status.set_text(FormatText(_("Search stopped: %s found"), found.c_str()));
  else
    status.set_text(FormatText(_("%s found"), found.c_str()));
}

void FindFilesDialog::on_results_row_activated(const Gtk::TreeModel::Path& path,
                                               Gtk::TreeViewColumn*) {
  // The view shows result_rows directly, with no sorting model in between, so the view's path is
  // valid here under any sort order.
  const std::string file = (*result_rows->get_iter(path))[columns.path];
  try {
    // Gdk::Display::get_app_launch_context() keeps a reference too many to what it returns.
    const Glib::RefPtr<Gdk::AppLaunchContext> context =
        Glib::wrap(gdk_display_get_app_launch_context(get_display()->gobj()));
    // The conversion to a URI can fail as well as the launch; both throw a Glib::Error and end in
    // the same message.
    Gio::AppInfo::launch_default_for_uri(Glib::filename_to_uri(file), context);
  } catch (const Glib::Error& failure) {
    // Translators: the file, then why it cannot be opened.
    MsgBox(FormatText(_("Cannot open %s: %s"), Glib::filename_display_name(file).c_str(),
                      failure.what().c_str()),
           kTitle);
  }
}

// Returning true tells GTK the close has been handled, so the window is hidden and not destroyed,
// and keeps its fields and rows for the next present_over.
bool FindFilesDialog::on_delete_event(GdkEventAny*) {
  hide();
  return true;
}

void FindFilesDialog::on_hide() {
  // Hiding by any route asks the search to end. job_ is not reset here: the final update still
  // arrives, and on_search_update then brings the buttons back to idle.
  if (job_) job_->Stop();
  Gtk::Window::on_hide();
}

}  // namespace platform
