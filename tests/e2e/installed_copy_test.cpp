// The program as a system-wide install leaves it: put into a prefix by `cmake --install`,
// where its user may not write, and started by an ordinary user with folders of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/start_page.h"
#include "program_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::file_exists;
using testing_support::read_file;
using testing_support::wait_until;

const std::string kAppId = "org.quillmere.Quillmere";

// Runs a command to its end with its output in log; its exit status.
int run(std::vector<std::string> arguments, const std::string& log) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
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
    // The installed program, started by an ordinary user with folders of their own.
    program_.as_ordinary_user();
    program_.use_executable(prefix() + "/bin/quillmere");
    const std::string log = program_.folder("install.log");
    ASSERT_EQ(run({QUILLMERE_CMAKE, "--install", QUILLMERE_BUILD_DIR, "--prefix", prefix()}, log),
              0)
        << read_file(log);
    // As a package leaves it: the user who runs the program may not write there.
    chmod((prefix() + "/bin").c_str(), 0555);
  }

  std::string prefix() const { return program_.folder("prefix"); }
  std::string start_page() const { return program_.cache_folder() + "/Quillmere/Blank.htm"; }

  testing_support::ProgramRun program_;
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
  program_.start();
  ASSERT_TRUE(wait_until([&] { return read_file(start_page()) == app::StartPageText(); }))
      << program_.stderr_text();
  struct stat folder{};
  ASSERT_EQ(stat((program_.cache_folder() + "/Quillmere").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_FALSE(file_exists(prefix() + "/bin/Blank.htm"));
  ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour));

  program_.send(SIGTERM);
  EXPECT_EQ(program_.wait_for_exit(20s), 0) << program_.stderr_text();
  EXPECT_FALSE(file_exists(start_page()));
  // The visit to the start page is the history this run leaves behind.
  const std::string settings = read_file(program_.settings_file());
  EXPECT_NE(settings.find("MRU  0=" + start_page() + "\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("MRUcount=\\s1\n"), std::string::npos) << settings;
}

}  // namespace
