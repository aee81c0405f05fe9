// Form1, the program's one window: its controls, its three flags, and the start-up and
// shut-down sequences. Each control's events are handled in the folder of its subsystem;
// connect_events() says which handler answers which event.
#pragma once

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "addressbox/address_box.h"
#include "app/control_area.h"
#include "app/tab_order.h"
#include "app/window_keys.h"
#include "browser/browser_control.h"
#include "history/history_saver.h"
#include "platform/common_dialog.h"
#include "platform/progress_bar.h"
#include "platform/settings_store.h"

namespace app {

// Why the window is closing, as its QueryUnload hears it.
inline constexpr int16_t vbFormControlMenu = 0;  // the close box or Alt+F4
inline constexpr int16_t vbAppWindows = 2;       // the session ends (SIGTERM, SIGINT, SIGHUP)

class Form1 : public Gtk::Window {
 public:
  // app_folder is where the start page is written (platform::AppPath() in the program).
  Form1(std::unique_ptr<browser::BrowserControl> browser, platform::SettingsStore& settings,
        std::string app_folder);
  ~Form1() override;

  void Form_Load();
  void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode);

  // Closes the window as the session's end would: QueryUnload runs once, then it goes.
  void Unload(int16_t UnloadMode);

  // True when the stamp of the named file can be read, False when the file is not there.
  // Any other failure is shown in an "Error" box, the address history is saved and the
  // program ends; the call then does not return.
  bool FileExists(std::string Filename);

  std::string StartPagePath() const;

  bool bUpdatingList = false;
  bool bCanGoBack = false;
  bool bCanGoForward = false;

  platform::CommonDialog CommonDialog1{this};
  ControlFrame Frame1{""};
  std::array<Gtk::Button, 4> cmdEdit;
  ControlFrame Frame3{""};
  Gtk::Entry Text1;
  Gtk::Label Label2;
  ControlFrame Frame2{""};
  std::array<Gtk::Button, 5> cmdText;
  Gtk::Button cmdSave;
  Gtk::Button cmdOpen;
  Gtk::Button cmdFindFiles;
  Gtk::Button cmdFindTxt;
  Gtk::Button cmdRUR;
  addressbox::AddressBox cboAddress;
  std::array<Gtk::Button, 4> cmdNav;
  std::unique_ptr<browser::BrowserControl> Brow;
  platform::ProgressBar PB;
  Gtk::Label Label5;
  Gtk::Label LblStatus;

 protected:
  bool on_delete_event(GdkEventAny* event) override;
  bool on_focus(Gtk::DirectionType direction) override;
  bool on_key_press_event(GdkEventKey* key) override;
  void on_realize() override;

 private:
  void create_controls();
  void connect_events();
  void connect_history_events();
  void connect_address_box_events();
  void connect_feedback_events();
  void connect_navigation_button_events();
  void connect_page_command_events();
  void load_history();
  void save_history();
  [[noreturn]] void end_program();

  platform::SettingsStore& settings_;
  history::HistorySaver history_saver_{cboAddress.list(), settings_};
  const std::string app_folder_;
  ControlArea client_area_;
  TabOrder tab_order_;
  PageTabs page_tabs_{Brow->widget()};
  WindowKeys window_keys_{*this};
  bool unloaded_ = false;
  bool history_saved_ = false;
};

}  // namespace app
