/*
 * Builds the window from kControls and connects its controls and the browser to free handler
 * functions, which get the widgets and flags they work on as arguments. Form_Load fills the
 * history before it navigates to the start page; Unload runs its steps once, saving the history
 * before it removes that page, and then hides the window. The entries in cboAddress.list() are the
 * state most handlers share: they are loaded at the start, handed to the navigation handler,
 * searched for completions and written back at the end.
 */
#include "app/main_window.h"

#include <gdkmm/window.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "addressbox/address_completion.h"
#include "addressbox/address_entry.h"
#include "app/accessibility.h"
#include "app/control_table.h"
#include "app/failure_boundary.h"
#include "app/file_check.h"
#include "app/start_page.h"
#include "app/window_style.h"
#include "browser/feedback_handlers.h"
#include "commands/navigation_buttons.h"
#include "commands/open_save.h"
#include "commands/page_commands.h"
#include "commands/text_page.h"
#include "config.h"
#include "history/history_store.h"
#include "history/visit_recording.h"
#include "platform/file_errors.h"
#include "platform/message_box.h"

namespace app {
namespace {

// The name must be in the table, since the result of the search is dereferenced without a test for
// the end.
const ControlSpec& spec_named(std::string_view name) {
  return *std::find_if(kControls.begin(), kControls.end(),
                       [name](const ControlSpec& spec) { return spec.name == name; });
}

// The casts rely on the table: a row's kind must match the real type of its widget. The kinds that
// show no caption are listed rather than left to a default, so that a compiler can point out a new
// kind not dealt with here.
void set_caption(Gtk::Widget& control, ControlKind kind, std::string_view caption) {
  const Glib::ustring text(caption.data(), caption.size());
  switch (kind) {
    case ControlKind::Frame:
      static_cast<Gtk::Frame&>(control).set_label(text);
      break;
    case ControlKind::CommandButton:
      static_cast<Gtk::Button&>(control).set_label(text);
      break;
    case ControlKind::Label:
    case ControlKind::AutoSizeLabel:
      static_cast<Gtk::Label&>(control).set_text(text);
      break;
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::Browser:
    case ControlKind::ProgressBar:
      break;
  }
}

// Frames, labels and the gauge are passed over by Tab; the controls in a frame are not.
bool takes_focus(ControlKind kind) {
  return kind != ControlKind::Frame && kind != ControlKind::Label &&
         kind != ControlKind::AutoSizeLabel && kind != ControlKind::ProgressBar;
}

}  // namespace

Form1::Form1(std::unique_ptr<browser::BrowserControl> browser, platform::SettingsStore& settings,
             std::string app_folder)
    : Brow(std::move(browser)), settings_(settings), app_folder_(std::move(app_folder)) {
  InstallWindowStyle();
  set_name("Form1");
  set_title(std::string(config::kAppTitle));
  // The desktop entry's icon, so that the window list shows the window as the menu does.
  set_icon_name(std::string(config::kAppId));
  set_resizable(false);
  set_position(Gtk::WIN_POS_CENTER);
  set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
  client_area_.set_size_request(kClientWidth, kClientHeight);
  add(client_area_);
  create_controls();
  connect_events();
  // Shows what is inside the window but not the window itself, which stays hidden until it is
  // shown after Form_Load.
  show_all_children();
}

Form1::~Form1() = default;

// Goes through the rows by tab index, so that controls are added to tab_order_ in that sequence. A
// frame need not be placed before its contents, because its area exists from the construction of
// the form.
void Form1::create_controls() {
  std::vector<const ControlSpec*> by_tab_index;
  for (const ControlSpec& spec : kControls) by_tab_index.push_back(&spec);
  std::sort(by_tab_index.begin(), by_tab_index.end(),
            [](const ControlSpec* a, const ControlSpec* b) { return a->tab_index < b->tab_index; });

  for (const ControlSpec* spec : by_tab_index) {
    Gtk::Widget& control = spec->control(*this);
    set_caption(control, spec->kind, spec->caption);
    control.set_sensitive(spec->enabled);
    // The cast to ControlFrame holds only for Frame rows, so no other kind may be named as a
    // container.
    ControlArea& container =
        spec->container == kForm
            ? client_area_
            : static_cast<ControlFrame&>(spec_named(spec->container).control(*this)).area();
    container.place(control, pixels(*spec));
    if (takes_focus(spec->kind))
      tab_order_.add(control, &control == &cboAddress ? cboAddress.entry() : control);
  }

  // The two edit fields are named by the labels beside them.
  Label2.set_mnemonic_widget(Text1);
  Label5.set_mnemonic_widget(cboAddress.entry());
  NameByLabel(Text1, Label2);
  NameByLabel(cboAddress, Label5);
  NameByLabel(cboAddress.entry(), Label5);
  MarkAsStatusBar(LblStatus);
  DrawFocusRingOver(Brow->widget());
  // The status label sizes itself to its text.
  LblStatus.set_size_request(-1, -1);
}

// Which handler answers which event, one subsystem at a time.
void Form1::connect_events() {
  connect_history_events();
  connect_address_box_events();
  connect_feedback_events();
  connect_navigation_button_events();
  connect_page_command_events();
}

void Form1::connect_history_events() {
  const auto caption = [this](const std::string& name) { set_title(name); };
  // This and the next lambda ask the browser when they are called, so a handler gets the address
  // and name of that moment, not those at connection time.
  const auto location = [this] { return Brow->LocationURL(); };
  const auto name = [this] { return Brow->LocationName(); };
  Brow->NavigateComplete2.connect([this, caption, location, name] {
    // Counted before the handler runs, because the handler is given the list and may add to it; a
    // save is scheduled only if the count differs afterwards.
    const std::size_t entries = cboAddress.list().size();
    history::on_Brow_NavigateComplete2(location, name, cboAddress.list(), bUpdatingList, caption);
    // A new entry reaches the disk soon, so that a run that dies keeps it.
    if (cboAddress.list().size() != entries) history_saver_.Schedule();
  });
  Brow->TitleChange.connect(
      [caption, location, name](const std::string&) {
        // The title that comes with the signal is left unused; the handler gets the lambda that
        // asks the browser for the name.
        history::on_Brow_TitleChange(location, name, caption);
      });
}

// The lambdas capture the form, so bUpdatingList is read at each event rather than fixed when they
// are connected.
void Form1::connect_address_box_events() {
  cboAddress.Click.connect(
      [this] { addressbox::on_cboAddress_Click(cboAddress, *Brow, bUpdatingList); });
  cboAddress.KeyDown.connect([this](int16_t KeyCode, int16_t Shift) {
    addressbox::on_cboAddress_KeyDown(cboAddress, *Brow, bUpdatingList, KeyCode, Shift);
  });
  cboAddress.KeyPress.connect([this](int16_t KeyAscii) {
    addressbox::on_cboAddress_KeyPress(cboAddress, *Brow, bUpdatingList, KeyAscii);
  });
  cboAddress.KeyUp.connect([this](int16_t KeyCode, int16_t Shift) {
    addressbox::on_cboAddress_KeyUp(cboAddress, bUpdatingList, KeyCode, Shift);
  });
  cboAddress.GotFocus.connect(&addressbox::on_cboAddress_GotFocus);
}

void Form1::connect_feedback_events() {
  Brow->CommandStateChange.connect([this](int32_t Command, bool Enable) {
    browser::on_Brow_CommandStateChange(bCanGoBack, bCanGoForward, cmdNav[0], cmdNav[1], Command,
                                        Enable);
  });
  Brow->ProgressChange.connect([this](int32_t Progress, int32_t ProgressMax) {
    browser::on_Brow_ProgressChange(PB, Progress, ProgressMax);
  });
  Brow->StatusTextChange.connect(
      [this](const std::string& Text) { browser::on_Brow_StatusTextChange(LblStatus, Text); });
}

void Form1::connect_navigation_button_events() {
  // Index is captured by value because the loop variable is gone by the time a button is clicked;
  // it tells the shared handler which button it was.
  for (std::size_t Index = 0; Index < cmdNav.size(); ++Index)
    cmdNav[Index].signal_clicked().connect(
        [this, Index] { commands::on_cmdNav_Click(*Brow, static_cast<int16_t>(Index)); });
  cmdRUR.signal_clicked().connect([this] { commands::on_cmdRUR_Click(*Brow); });
}

void Form1::connect_page_command_events() {
  for (int16_t Index = 0; Index < static_cast<int16_t>(cmdEdit.size()); ++Index)
    cmdEdit[Index].signal_clicked().connect(
        [this, Index] { commands::on_cmdEdit_Click(*Brow, Index); });
  for (int16_t Index = 0; Index < static_cast<int16_t>(cmdText.size()); ++Index)
    cmdText[Index].signal_clicked().connect(
        [this, Index] { commands::on_cmdText_Click(*Brow, Index); });
  cmdFindTxt.signal_clicked().connect([this] { commands::on_cmdFindTxt_Click(*Brow); });
  cmdFindFiles.signal_clicked().connect([this] { commands::on_cmdFindFiles_Click(*Brow); });
  cmdOpen.signal_clicked().connect([this] {
    // FileExists goes in as a callback, so a file error other than a missing file can end the
    // program from within this command.
    commands::on_cmdOpen_Click(*Brow, CommonDialog1,
                               [this](std::string Filename) { return FileExists(Filename); });
  });
  cmdSave.signal_clicked().connect([this] { commands::on_cmdSave_Click(*Brow); });
  // The last argument, false, puts this handler ahead of the field's own, and returning false lets
  // the key release go on to the field.
  Text1.signal_key_release_event().connect(
      [this](GdkEventKey*) {
        commands::on_Text1_KeyUp(*Brow, Text1);
        return false;
      },
      false);
}

// Tab and Shift+Tab follow tab_order_ from the focused widget; the other directions, such as the
// arrow keys, are left to GTK.
bool Form1::on_focus(Gtk::DirectionType direction) {
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD)
    return Gtk::Window::on_focus(direction);
  return tab_order_.move(get_focus(), direction);
}

bool Form1::on_key_press_event(GdkEventKey* key) {
  // Asked before the window's own handling, as returning true here ends the key's journey.
  if (page_tabs_.already_used(*key, get_focus())) return true;
  return Gtk::Window::on_key_press_event(key);
}

void Form1::on_realize() {
  Gtk::Window::on_realize();
  // A title bar with the system menu and the close box, and nothing to resize or minimize.
  get_window()->set_functions(Gdk::FUNC_MOVE | Gdk::FUNC_CLOSE);
  // The GDK window exists only once the base class has realized the widget, so these hints cannot
  // be set in the constructor.
  get_window()->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
}

std::string Form1::StartPagePath() const { return app::StartPagePath(app_folder_); }

void Form1::Form_Load() {
  // Set before the history is loaded: while it is true, picks and Enter do not navigate and
  // AutoComplete proposes nothing.
  bUpdatingList = true;
  load_history();
  LoadPage(app_folder_);
  Brow->Navigate(StartPagePath());
}

void Form1::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  static_cast<void>(Cancel);
  static_cast<void>(UnloadMode);
  // Saved first, so that trouble with the start page cannot cost the history: FileExists may end
  // the program, and end_program then finds history_saved_ set and does not save again.
  save_history();
  if (FileExists(StartPagePath())) DeletePage(app_folder_);
}

// The shut-down steps have run by the time false lets the usual handling of a closed window go on.
bool Form1::on_delete_event(GdkEventAny*) {
  Unload(vbFormControlMenu);
  return false;
}

void Form1::Unload(int16_t UnloadMode) {
  if (unloaded_) return;
  // Set before the steps rather than after them, so that a second call, such as a termination
  // signal arriving while a failure box is open, returns at once instead of saving and deleting
  // again.
  unloaded_ = true;
  int16_t Cancel = 0;
  try {
    Form_QueryUnload(Cancel, UnloadMode);
  } catch (...) {
    // A failed step is reported but not passed on, so the window is still hidden.
    ReportFailure();
  }
  // Closing is never refused.
  hide();
}

// True if the file's stamp can be read, false if the error means that it is absent. Any other
// FileError is shown and ends the program, so that path returns nothing; exceptions of other types
// reach the caller.
bool Form1::FileExists(std::string Filename) {
  try {
    platform::FileDateTime(Filename);
    return true;
  } catch (const platform::FileError& failure) {
    if (IsMissingFileError(failure.Number)) return false;
    platform::MsgBox(FileErrorPrompt(failure.Number, failure.what()), "Error");
    end_program();
  }
}

void Form1::end_program() {
  // Ending here must not cost the user the run's history.
  if (!history_saved_) {
    try {
      save_history();
    } catch (...) {
      // A failed save is reported and the exit goes ahead.
      ReportFailure();
    }
  }
  // std::exit does not unwind the stack, so the destructors of main's local objects, the form
  // among them, do not run; whatever must be kept has to be saved above.
  std::exit(EXIT_FAILURE);
}

void Form1::load_history() { history::LoadHistory(settings_, cboAddress.list(), bUpdatingList); }

void Form1::save_history() {
  // A save still waiting is dropped, because the commit below writes the whole list now.
  history_saver_.Cancel();
  history::CommitHistory(cboAddress.list(), settings_);
  // Reached only if the commit did not throw; after a failure the flag stays false and end_program
  // tries once more.
  history_saved_ = true;
}

}  // namespace app
