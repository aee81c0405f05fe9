#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "app/start_page.h"
#include "program_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::file_exists;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::wait_until;

TEST(StartPageRun, WrittenAtStartAndDeletedAtTheEndOfTheSession) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ProgramRun run;
    testing_support::write_file(run.start_page(), std::string(50000, 'x'));
    run.start();
    ASSERT_TRUE(wait_until([&] { return read_file(run.start_page()) == app::StartPageText(); }));
    run.send(signal_number);
    EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
    EXPECT_FALSE(file_exists(run.start_page()));
  }
}

TEST(StartPageRun, RemovedWhileRunningStillClosesSilently) {
  ProgramRun run;
  run.start();
  ASSERT_TRUE(wait_until([&] { return file_exists(run.start_page()); }));
  ASSERT_EQ(std::remove(run.start_page().c_str()), 0);
  run.send(SIGTERM);
  // A message box would keep the program from ending.
  EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
}

TEST(StartPageRun, APlantedLinkIsReplacedAndItsTargetLeftAlone) {
  ProgramRun run;
  const std::string victim = run.cache_folder() + "/victim.txt";
  testing_support::write_file(victim, "keep me");
  ASSERT_EQ(symlink(victim.c_str(), run.start_page().c_str()), 0);
  run.start();
  ASSERT_TRUE(wait_until([&] { return read_file(run.start_page()) == app::StartPageText(); }));
  EXPECT_EQ(read_file(victim), "keep me");
  run.send(SIGTERM);
  EXPECT_EQ(run.wait_for_exit(20s), 0);
  EXPECT_EQ(read_file(victim), "keep me");
}

}  // namespace
