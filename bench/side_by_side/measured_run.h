// One run of a program as the comparisons start it. Its cache and data folders
// (XDG_CACHE_HOME, XDG_DATA_HOME) are new and its own, and are removed once it has ended,
// so that no run finds a shader cache, a disk cache or website data that an earlier one
// left. The settings folder (XDG_CONFIG_HOME) is the comparison's, shared by its runs as
// one user's is.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tree_memory.h"

namespace bench {

using Clock = std::chrono::steady_clock;

class MeasuredRun {
 public:
  // Starts command (an executable's path and its arguments) at once. With read_output, what
  // it writes to its standard output can be read with next_line(); without, it is dropped.
  MeasuredRun(const std::vector<std::string>& command, const std::string& config_folder,
              bool read_output = false);
  ~MeasuredRun();
  MeasuredRun(const MeasuredRun&) = delete;
  MeasuredRun& operator=(const MeasuredRun&) = delete;

  // Just before the program was started.
  Clock::time_point started() const { return started_; }
  pid_t pid() const { return pid_; }
  TreeMemory memory() const { return MemoryOfTree(pid_); }

  // The next line of the program's standard output, or nothing when none has come by the
  // deadline.
  std::optional<std::string> next_line(Clock::time_point deadline);

  // Ends the program as the end of the session does (SIGTERM) and waits until every process
  // it started has ended too.
  void end();

 private:
  testing_support::TempDir folders_;
  Clock::time_point started_;
  pid_t pid_ = -1;
  int output_ = -1;
  std::string unread_;
};

// A copy of a build of Quillmere in a folder of its own, where it writes its start page, as
// an installed program has: the copy's path.
std::string InstalledCopy(const std::string& executable, const std::string& folder);

// Milliseconds from one moment to a later one.
double MsBetween(Clock::time_point from, Clock::time_point to);

}  // namespace bench
