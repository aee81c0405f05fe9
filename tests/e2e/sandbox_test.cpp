#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "processes.h"
#include "program_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Descendants;
using testing_support::file_exists;
using testing_support::ProgramRun;
using testing_support::wait_until;

std::string mount_namespace(pid_t pid) {
  char target[64] = {};
  const std::string link = "/proc/" + std::to_string(pid) + "/ns/mnt";
  return readlink(link.c_str(), target, sizeof target - 1) > 0 ? target : "";
}

TEST(Sandbox, PagesRunWhereTheSettingsCannotBeSeen) {
  ProgramRun run;
  std::filesystem::create_directories(run.config_folder() + "/Quillmere");
  testing_support::write_file(run.settings_file(), "[Settings]\nMRUcount= 0\n");
  run.start();
  pid_t web_process = 0;
  ASSERT_TRUE(wait_until([&] {
    for (const auto& process : Descendants(run.pid()))
      if (process.name == "WebKitWebProces") web_process = process.pid;
    return web_process != 0;
  }));
  EXPECT_NE(mount_namespace(web_process), mount_namespace(run.pid()));
  EXPECT_FALSE(file_exists("/proc/" + std::to_string(web_process) + "/root" + run.settings_file()));
  EXPECT_TRUE(file_exists(run.settings_file()));
  run.send(SIGTERM);
  EXPECT_EQ(run.wait_for_exit(20s), 0);
}

}  // namespace
