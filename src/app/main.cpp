// Quillmere starts here: one window, shown until it closes.
#include <glib-unix.h>
#include <glibmm/exceptionhandler.h>
#include <gtkmm/application.h>

#include <csignal>

#include "app/failure_boundary.h"
#include "app/main_window.h"
#include "browser/webkit_browser.h"
#include "config.h"
#include "platform/app_folder.h"
#include "platform/key_file_settings_store.h"

namespace {

// The desktop logging out, a kill and Ctrl+C all close the window the same way.
void close_on_signals(app::Form1& form) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal_number,
        [](gpointer data) -> gboolean {
          static_cast<app::Form1*>(data)->Unload(app::vbAppWindows);
          return G_SOURCE_REMOVE;
        },
        &form);
  }
}

}  // namespace

int main() {
  browser::WebKitBrowser::PrepareEngine();
  auto application =
      Gtk::Application::create(std::string(config::kAppId), Gio::APPLICATION_NON_UNIQUE);
  Glib::add_exception_handler(&app::ReportFailure);

  platform::KeyFileSettingsStore settings(g_get_user_config_dir());
  std::unique_ptr<app::Form1> form;

  application->signal_activate().connect([&] {
    try {
      form = std::make_unique<app::Form1>(std::make_unique<browser::WebKitBrowser>(), settings,
                                          platform::AppPath());
    } catch (...) {
      app::ReportFailure();
      return;
    }
    application->add_window(*form);
    close_on_signals(*form);
    try {
      form->Form_Load();
    } catch (...) {
      app::ReportFailure();
    }
    form->show();
  });
  return application->run();
}
