// Quillmere starts here: one window, shown until it closes.
#include <glib-unix.h>
#include <glibmm/exceptionhandler.h>
#include <gtkmm/application.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/failure_boundary.h"
#include "app/main_window.h"
#include "browser/webkit_browser.h"
#include "config.h"
#include "platform/app_folder.h"
#include "platform/key_file_settings_store.h"
#include "platform/toolkit_faults.h"
#include "platform/translation.h"

namespace {

// The desktop logging out, a kill and Ctrl+C close the window as the session's end does, for
// as long as there is a window.
class SessionEndSignals {
 public:
  explicit SessionEndSignals(app::Form1& form) {
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP})
      sources_.push_back(g_unix_signal_add(signal_number, &SessionEndSignals::on_signal, &form));
  }
  ~SessionEndSignals() {
    for (guint source : sources_) g_source_remove(source);
  }
  SessionEndSignals(const SessionEndSignals&) = delete;
  SessionEndSignals& operator=(const SessionEndSignals&) = delete;

 private:
  static gboolean on_signal(gpointer form) {
    static_cast<app::Form1*>(form)->Unload(app::vbAppWindows);
    // A modal dialog (a file dialog, a message box, the print dialog) runs a loop of its
    // own, and the program would wait in it until the user closed the dialog by hand.
    // The shut-down steps are done: the program ends at once, and its dialogs with it.
    if (g_main_depth() > 1) {
      std::fflush(nullptr);
      _exit(EXIT_SUCCESS);
    }
    return G_SOURCE_CONTINUE;
  }

  std::vector<guint> sources_;
};

}  // namespace

int main() {
  platform::UseTranslations(config::kLocaleFolder);
  browser::WebKitBrowser::PrepareEngine();
  auto application =
      Gtk::Application::create(std::string(config::kAppId), Gio::APPLICATION_NON_UNIQUE);
  Glib::add_exception_handler(&app::ReportFailure);
  platform::AvoidToolkitFaults();

  platform::KeyFileSettingsStore settings(g_get_user_config_dir());
  std::unique_ptr<app::Form1> form;
  std::optional<SessionEndSignals> session_end;  // gone before the window

  application->signal_activate().connect([&] {
    try {
      form = std::make_unique<app::Form1>(std::make_unique<browser::WebKitBrowser>(), settings,
                                          platform::AppPath());
    } catch (...) {
      app::ReportFailure();
      return;
    }
    application->add_window(*form);
    session_end.emplace(*form);
    try {
      form->Form_Load();
    } catch (...) {
      app::ReportFailure();
    }
    form->show();
  });
  return application->run();
}
