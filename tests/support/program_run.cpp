#include "program_run.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

namespace testing_support {

ProgramRun::ProgramRun() {
  for (const auto& folder : {app_folder(), config_folder(), cache_folder(), root_ / "home"})
    std::filesystem::create_directories(folder);
  std::filesystem::copy_file(QUILLMERE_EXE, app_folder() + "/quillmere");
}

ProgramRun::~ProgramRun() {
  if (pid_ > 0 && !wait_for_exit(std::chrono::milliseconds(0))) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

void ProgramRun::start() {
  const std::string exe = app_folder() + "/quillmere";
  const std::string err = root_ / "stderr.txt";
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setenv("XDG_CONFIG_HOME", config_folder().c_str(), 1);
    setenv("XDG_CACHE_HOME", cache_folder().c_str(), 1);
    setenv("HOME", (root_ / "home").c_str(), 1);
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, STDERR_FILENO);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

void ProgramRun::send(int signal_number) { kill(pid_, signal_number); }

std::optional<int> ProgramRun::wait_for_exit(std::chrono::milliseconds timeout) {
  int status = 0;
  const bool ended = wait_until(
      [&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
  if (!ended) return std::nullopt;
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ProgramRun::stderr_text() const { return read_file(root_ / "stderr.txt"); }

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

std::vector<std::pair<pid_t, std::string>> descendants(pid_t root) {
  std::map<pid_t, pid_t> parent_of;
  std::map<pid_t, std::string> name_of;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = read_file(entry.path() / "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 4 > stat.size()) continue;
    const pid_t pid = std::stoi(name);
    parent_of[pid] = std::atoi(stat.c_str() + close + 4);
    std::string comm = read_file(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    name_of[pid] = comm;
  }
  std::vector<std::pair<pid_t, std::string>> found;
  for (const auto& [pid, parent] : parent_of)
    for (pid_t up = parent; up > 1; up = parent_of.count(up) ? parent_of[up] : 0)
      if (up == root) {
        found.emplace_back(pid, name_of[pid]);
        break;
      }
  return found;
}

bool screen_centre_shows(unsigned long rgb, std::chrono::milliseconds timeout) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const int x = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int y = DisplayHeight(display, DefaultScreen(display)) / 2;
  const bool shown = wait_until(
      [&] {
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return false;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel == rgb;
      },
      timeout);
  XCloseDisplay(display);
  return shown;
}

bool file_exists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace testing_support
