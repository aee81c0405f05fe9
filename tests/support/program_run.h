// The real program, run as a user would: a copy of the executable in a folder of its own
// (where it writes its start page), with its own settings and cache folders.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "temp_dir.h"

namespace testing_support {

class ProgramRun {
 public:
  ProgramRun();  // prepares the folders; start() runs the program
  ~ProgramRun();

  void start();
  void send(int signal_number);
  // The exit status once the program has ended, or nothing if it still runs after timeout.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);

  std::string app_folder() const { return root_ / "app"; }
  std::string config_folder() const { return root_ / "config"; }
  std::string cache_folder() const { return root_ / "cache"; }
  std::string start_page() const { return app_folder() + "/Blank.htm"; }
  std::string settings_file() const { return config_folder() + "/Quillmere/settings.ini"; }
  std::string stderr_text() const;
  pid_t pid() const { return pid_; }

 private:
  TempDir root_;
  pid_t pid_ = -1;
};

// Polls until done() holds, without a main loop of our own; false after timeout.
bool wait_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(20));

bool file_exists(const std::string& path);

}  // namespace testing_support
