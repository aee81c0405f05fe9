// The program as a system-wide install leaves it: put into a prefix by `cmake --install`,
// where its user may not write, and started by an ordinary user with folders of their own.
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/start_page.h"
#include "program_run.h"
#include "temp_dir.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testing_support::file_exists;
using testing_support::read_file;
using testing_support::wait_until;

// CI runs as root, who may write anywhere; the program must then run as somebody else.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
const std::string kAppId = "org.quillmere.Quillmere";

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// Runs a command to its end with its output in log; its exit status.
int run(std::vector<std::string> arguments, const std::string& log) {
  auto argv = pointers(arguments);
  const pid_t child = fork();
  if (child == 0) {
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    umask(022);  // what an installed tree gets, whatever the test runner's mask
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line "Key=value" of a desktop entry, without its key; "" when there is none.
std::string entry_value(const std::string& entry, const std::string& key) {
  const auto at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  const auto from = at + key.size() + 2;
  return entry.substr(from, entry.find('\n', from) - from);
}

class InstalledCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    // Others must reach the prefix and the user's folder inside our own temporary folder.
    chmod(root_.path().c_str(), 0755);
    const std::string log = root_ / "install.log";
    ASSERT_EQ(run({QUILLMERE_CMAKE, "--install", QUILLMERE_BUILD_DIR, "--prefix", prefix()}, log),
              0)
        << read_file(log);
    // As a package leaves it: the user who runs the program may not write there.
    chmod((prefix() + "/bin").c_str(), 0555);
    std::filesystem::create_directory(user_folder());
    if (geteuid() == 0) {
      ASSERT_EQ(chown(user_folder().c_str(), kNobody, kNoGroup), 0);
    }
  }

  void TearDown() override {
    if (const pid_t program = find_program(); program > 0) kill(program, SIGKILL);
    // Once the program has gone, the session runner ends its bus itself.
    if (session_ > 0 && !wait_for_exit(10s)) {
      kill(session_, SIGKILL);
      waitpid(session_, nullptr, 0);
    }
  }

  std::string prefix() const { return root_ / "prefix"; }
  std::string user_folder() const { return root_ / "user"; }
  std::string start_page() const { return user_folder() + "/cache/Quillmere/Blank.htm"; }

  // The installed program, as the user, in a session bus of its own; the X display is ours.
  void start_as_user() {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
      const std::string text = *variable;
      const std::string name = text.substr(0, text.find('='));
      if (name != "HOME" && name != "XAUTHORITY" && name != "DBUS_SESSION_BUS_ADDRESS" &&
          !name.starts_with("XDG_"))
        environment.push_back(text);
    }
    environment.push_back("HOME=" + user_folder());
    environment.push_back("XDG_CONFIG_HOME=" + user_folder() + "/config");
    environment.push_back("XDG_CACHE_HOME=" + user_folder() + "/cache");
    gchar* bus_runner = g_find_program_in_path("dbus-run-session");
    ASSERT_NE(bus_runner, nullptr);
    std::vector<std::string> arguments = {bus_runner, "--", prefix() + "/bin/quillmere"};
    g_free(bus_runner);
    auto argv = pointers(arguments);
    auto envp = pointers(environment);
    const std::string err = root_ / "stderr.txt";

    session_ = fork();
    ASSERT_GE(session_, 0);
    if (session_ == 0) {
      // Nothing it starts may hold the test runner's output open.
      const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      if (geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0))
        _exit(126);
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // after setuid, which clears it
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }

  // The program itself, a child of the session runner; -1 while there is none.
  pid_t find_program() const {
    if (session_ <= 0) return -1;
    const std::filesystem::path exe = prefix() + "/bin/quillmere";
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
      const std::string fields = read_file(process.path() / "stat");
      // "pid (comm) state ppid ...": the name may hold blanks, so read after its bracket.
      const auto after_name = fields.rfind(')');
      if (after_name == std::string::npos) continue;
      const pid_t parent = std::atoi(fields.c_str() + after_name + 4);
      std::error_code unreadable;
      if (parent == session_ &&
          std::filesystem::read_symlink(process.path() / "exe", unreadable) == exe)
        return std::atoi(process.path().filename().c_str());
    }
    return -1;
  }

  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout) {
    int status = 0;
    if (!wait_until([&] { return waitpid(session_, &status, WNOHANG) == session_; }, timeout))
      return std::nullopt;
    session_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string stderr_text() const { return read_file(root_ / "stderr.txt"); }

 private:
  testing_support::TempDir root_;
  pid_t session_ = -1;
};

TEST_F(InstalledCopy, DesktopFilesNameTheInstalledProgramAndIcon) {
  const std::string share = prefix() + "/share";
  const std::string entry = read_file(share + "/applications/" + kAppId + ".desktop");
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(access((prefix() + "/bin/" + entry_value(entry, "Exec")).c_str(), X_OK), 0);
  const std::string icon = entry_value(entry, "Icon");
  EXPECT_TRUE(file_exists(share + "/icons/hicolor/scalable/apps/" + icon + ".svg")) << icon;

  const std::string metainfo = read_file(share + "/metainfo/" + kAppId + ".metainfo.xml");
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"),
            std::string::npos);
  EXPECT_NE(read_file(share + "/man/man1/quillmere.1").find(".SH NAME"), std::string::npos);
}

TEST_F(InstalledCopy, RunsForAnOrdinaryUserWithTheStartPageInTheUsersCache) {
  start_as_user();
  ASSERT_TRUE(wait_until([&] { return read_file(start_page()) == app::StartPageText(); }))
      << stderr_text();
  struct stat folder{};
  ASSERT_EQ(stat((user_folder() + "/cache/Quillmere").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_FALSE(file_exists(prefix() + "/bin/Blank.htm"));
  ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour));

  const pid_t program = find_program();
  ASSERT_GT(program, 0);
  kill(program, SIGTERM);
  EXPECT_EQ(wait_for_exit(20s), 0) << stderr_text();
  EXPECT_FALSE(file_exists(start_page()));
  // The visit to the start page is the history this run leaves behind.
  const std::string settings = read_file(user_folder() + "/config/Quillmere/settings.ini");
  EXPECT_NE(settings.find("MRU  0=" + start_page() + "\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("MRUcount=\\s1\n"), std::string::npos) << settings;
}

}  // namespace
