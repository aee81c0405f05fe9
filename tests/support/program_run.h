// The real program, run as a user would: a copy of the executable in a folder of its own
// (where it writes its start page), with its own settings and cache folders.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "temp_dir.h"

namespace testing_support {

class ProgramRun {
 public:
  ProgramRun();  // prepares the folders; start() runs the program
  ~ProgramRun();

  // Each of these is called before start().
  // As an ordinary user who owns the run's folders (uid 65534 when the tests run as root,
  // who may write anywhere), with a session bus of the user's own.
  void as_ordinary_user();
  // With the accessibility bus, as under a screen reader.
  void for_screen_readers() { screen_readers_ = true; }
  // The program at executable in place of the copy in app_folder().
  void use_executable(std::string executable) { executable_ = std::move(executable); }
  // The settings folder of other, as two copies of one user's program share it.
  void share_settings_with(const ProgramRun& other) { config_folder_ = other.config_folder(); }
  // A variable of the program's environment, set after the run's own (XDG_CACHE_HOME...).
  void set_environment(std::string name, std::string value) {
    environment_.emplace_back(std::move(name), std::move(value));
  }

  void start();
  void send(int signal_number);  // to the program itself
  // The exit status once the program has ended, or nothing if it still runs after timeout
  // (or was never started).
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);

  // A path inside the run's own folder.
  std::string folder(const std::string& name) const { return root_ / name; }
  std::string app_folder() const { return root_ / "app"; }
  std::string config_folder() const { return config_folder_; }
  std::string cache_folder() const { return root_ / "cache"; }
  std::string data_folder() const { return root_ / "data"; }
  // Made with mode 0700 and the user's, as a session's runtime folder is; the program is
  // told of it only through set_environment("XDG_RUNTIME_DIR", ...).
  std::string runtime_folder() const { return root_ / "runtime"; }
  std::string start_page() const { return app_folder() + "/Blank.htm"; }
  std::string settings_file() const { return config_folder() + "/Quillmere/settings.ini"; }
  std::string stderr_text() const;
  // The program's process; -1 when it is not running.
  pid_t pid() const;

 private:
  void give_folders_to_user() const;
  [[noreturn]] void exec_in_child() const;

  TempDir root_;
  std::string config_folder_ = root_ / "config";
  std::string executable_ = app_folder() + "/quillmere";
  std::vector<std::pair<std::string, std::string>> environment_;
  bool ordinary_user_ = false;
  bool screen_readers_ = false;
  pid_t pid_ = -1;  // the program, or the session runner that started it for the user
  std::optional<int> exit_status_;
};

// Polls until done() holds, without a main loop of our own; false after timeout.
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(20));

bool file_exists(const std::string& path);

// Whether the middle of the screen shows the colour rgb (0xRRGGBB) within timeout: a
// centred window's page is there, so this tells when another process has drawn its page.
bool screen_centre_shows(unsigned long rgb,
                         std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The start page's background colour.
inline constexpr unsigned long kStartPageColour = 0x8DDAF3;

}  // namespace testing_support
