/*
 * Runs the program in a forked child with folders and an environment of its own, and watches it
 * from outside by its exit status, its output file and the screen. pid_ holds the child from
 * start() until wait_for_exit() has reaped it, and is -1 otherwise. In a plain run that child is
 * the program; for an ordinary user it is a session runner, and pid() looks for the program below
 * it. Options set after start() miss the child, which works from its forked copy of this object.
 */
#include "program_run.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "processes.h"

extern char** environ;

namespace testing_support {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool running_as_root() { return geteuid() == 0; }

}  // namespace

ProgramRun::ProgramRun() {
  for (const auto& folder :
       {app_folder(), config_folder(), cache_folder(), data_folder(), root_ / "home"})
    std::filesystem::create_directories(folder);
  std::filesystem::create_directory(runtime_folder());
  std::filesystem::permissions(runtime_folder(), std::filesystem::perms::owner_all);
  std::filesystem::copy_file(QUILLMERE_EXE, app_folder() + "/quillmere");
}

ProgramRun::~ProgramRun() {
  // A wait of zero polls once, and reaps a program that has already ended.
  if (pid_ <= 0 || wait_for_exit(std::chrono::milliseconds(0))) return;
  if (const pid_t program = pid(); program > 0) kill(program, SIGKILL);
  // The user's session runner ends once the program has gone.
  if (!ordinary_user_ || !wait_for_exit(std::chrono::seconds(10))) {
    // In a plain run pid_ is the program just killed. The second signal does no harm, as its
    // number stays taken until waitpid() reaps it.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

// The temporary folder is made with mode 0700, which would shut out another uid; this makes it
// 0755.
void ProgramRun::as_ordinary_user() {
  ordinary_user_ = true;
  // The user must reach the run's folders inside ours.
  std::filesystem::permissions(root_.path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
}

// What the test has put into the user's folders belongs to the user, as their own files do.
void ProgramRun::give_folders_to_user() const {
  // Without root the program keeps the tests' own uid, which owns the folders already.
  if (!running_as_root()) return;
  for (const std::string& folder :
       {app_folder(), config_folder(), cache_folder(), data_folder(), runtime_folder(),
        root_ / "home"}) {
    // A symbolic link is given away itself, not the file it points to.
    if (lchown(folder.c_str(), kNobody, kNoGroup) != 0) throw std::runtime_error("chown " + folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (lchown(entry.path().c_str(), kNobody, kNoGroup) != 0)
        throw std::runtime_error("chown " + entry.path().string());
  }
}

void ProgramRun::start() {
  if (ordinary_user_) give_folders_to_user();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) exec_in_child();
}

// Each failure leaves by _exit(), so the forked copy runs none of the test's exit handlers. The
// parent sees 126 when the home folder or the user cannot be set, 127 when the executable cannot
// be run.
void ProgramRun::exec_in_child() const {
  const std::string err = root_ / "stderr.txt";
  // Opened before the change of user, who may not create files in the run's top folder; the
  // descriptor stays usable afterwards.
  const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    // Nothing the program starts may hold the test runner's output open.
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
  }
  if (ordinary_user_) {
    // The runner's own folders and buses are not the user's.
    std::vector<std::string> names;
    // Names are collected first, because unsetenv() shifts the entries of environ that this loop
    // walks.
    for (char** variable = environ; *variable; ++variable) {
      const std::string name(*variable, std::strcspn(*variable, "="));
      if (name.starts_with("XDG_") || name == "XAUTHORITY" || name == "DBUS_SESSION_BUS_ADDRESS")
        names.push_back(name);
    }
    for (const auto& name : names) unsetenv(name.c_str());
  }
  if (screen_readers_) unsetenv("NO_AT_BRIDGE");
  // These follow the clearing above, which would remove them too.
  setenv("XDG_CONFIG_HOME", config_folder().c_str(), 1);
  setenv("XDG_CACHE_HOME", cache_folder().c_str(), 1);
  setenv("XDG_DATA_HOME", data_folder().c_str(), 1);
  setenv("HOME", (root_ / "home").c_str(), 1);
  // A desktop starts programs in the user's home; dialogs offer their working folder first.
  if (chdir((root_ / "home").c_str()) != 0) _exit(126);
  // Last, so that a test's value wins over the ones set here.
  for (const auto& [name, value] : environment_) setenv(name.c_str(), value.c_str(), 1);
  if (!ordinary_user_) {
    execl(executable_.c_str(), executable_.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The groups go first: once setuid() has given up root, the process may no longer change them.
  if (running_as_root() &&
      (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0))
    _exit(126);
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // after setuid, which clears it
  execlp("dbus-run-session", "dbus-run-session", "--", executable_.c_str(),
         static_cast<char*>(nullptr));
  _exit(127);
}

pid_t ProgramRun::pid() const {
  if (!ordinary_user_ || pid_ <= 0) return pid_;
  // /proc shows at most 15 characters of a name, so a longer file name is cut to match.
  const std::string name = std::filesystem::path(executable_).filename().string().substr(0, 15);
  for (const ProcessSeen& process : Descendants(pid_))
    if (process.name == name) return process.pid;
  return -1;
}

void ProgramRun::send(int signal_number) {
  // For an ordinary user pid() is -1 until the runner has started the program. That must not reach
  // kill(), where -1 means every process the caller may signal.
  const pid_t program = pid();
  if (program > 0) kill(program, signal_number);
}

std::optional<int> ProgramRun::wait_for_exit(std::chrono::milliseconds timeout) {
  // After the child is reaped, later calls return the remembered status, since waitpid() can give
  // it only once.
  if (pid_ <= 0) return exit_status_;
  int status = 0;
  const bool ended = wait_until(
      [&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
  if (!ended) return std::nullopt;
  pid_ = -1;
  // Exit code 3 gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137.
  exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exit_status_;
}

std::string ProgramRun::stderr_text() const { return read_file(root_ / "stderr.txt"); }

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so even a timeout of zero tests it once.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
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
        // Keeps the low 24 bits, the colour: 0xFF8DDAF3 becomes 0x8DDAF3.
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel == rgb;
      },
      timeout);
  XCloseDisplay(display);
  return shown;
}

bool file_exists(const std::string& path) {
  // lstat() does not follow links, so a dangling symbolic link counts as existing.
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace testing_support
