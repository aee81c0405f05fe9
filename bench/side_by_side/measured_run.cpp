/*
 * Starts a program with its own cache and data folders, hands over its output line by line, and
 * ends it with its whole process tree. The constructor forks and keeps the read end of a pipe,
 * which next_line drains through a buffer. The destructor calls end, which does nothing after an
 * earlier call, and then closes the pipe.
 */
#include "measured_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <thread>

#include "processes.h"

namespace bench {

MeasuredRun::MeasuredRun(const std::vector<std::string>& command, const std::string& config_folder,
                         bool read_output) {
  const std::string cache = folders_ / "cache", data = folders_ / "data";
  std::filesystem::create_directories(cache);
  std::filesystem::create_directories(data);
  int pipe_ends[2] = {-1, -1};
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the output");
  std::vector<char*> argv;
  // These pointers borrow from command's strings, which must stay alive until execv.
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // Taken before the fork, so times measured from it include the process's start.
  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("cannot start " + command.front());
  if (pid_ == 0) {
    setenv("XDG_CONFIG_HOME", config_folder.c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    // Unread output goes to /dev/null, as a full pipe would block the program.
    const int out = read_output ? pipe_ends[1] : open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(out, STDOUT_FILENO);
    execv(argv[0], argv.data());
    // _exit skips the parent's exit handlers and buffered output, which the child has copies of.
    _exit(127);
  }
  // With the parent's write end open, read would never report the end of the output.
  close(pipe_ends[1]);
  output_ = pipe_ends[0];
}

MeasuredRun::~MeasuredRun() {
  end();
  close(output_);
}

std::optional<std::string> MeasuredRun::next_line(Clock::time_point deadline) {
  for (;;) {
    // A buffered line is returned even past the deadline. From "one\ntw" this gives "one" and
    // keeps "tw" for the next read.
    if (const auto end = unread_.find('\n'); end != std::string::npos) {
      std::string line = unread_.substr(0, end);
      unread_.erase(0, end + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd readable{output_, POLLIN, 0};
    // A timeout or an interrupting signal goes round again, where the deadline is checked afresh.
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[4096];
    const ssize_t n = read(output_, bytes, sizeof bytes);
    if (n <= 0) return std::nullopt;
    unread_.append(bytes, static_cast<std::size_t>(n));
  }
}

void MeasuredRun::end() {
  if (pid_ <= 0) return;
  // Listed before the kill, since orphaned children get another parent and could no longer be
  // found from pid_.
  const std::vector<testing_support::ProcessSeen> tree = testing_support::Descendants(pid_);
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  // The engine's processes end by themselves once the program has gone; a run starts only
  // when the one before has gone whole, so that it never shares the machine with its remains.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The ten seconds are shared by the whole tree; whatever still runs after them is killed.
  for (const testing_support::ProcessSeen& process : tree) {
    while (testing_support::StillRunning(process) && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (testing_support::StillRunning(process)) kill(process.pid, SIGKILL);
  }
}

std::string InstalledCopy(const std::string& executable, const std::string& folder) {
  std::filesystem::create_directories(folder);
  // copy_file throws if the target exists, so each build needs a folder of its own.
  std::filesystem::copy_file(executable, folder + "/quillmere");
  return folder + "/quillmere";
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace bench
