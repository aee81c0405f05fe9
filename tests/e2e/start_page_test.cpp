/*
 * Runs the real program and follows its start page file through a session: written at start, then
 * deleted when a signal closes the program, which also saves the history. Files a test needs are
 * laid out before run.start(); the signal goes out only once the page is on disk, and what is left
 * is read after the exit.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/start_page.h"
#include "platform/key_file_settings_store.h"
#include "program_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::file_exists;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::wait_until;

TEST(StartPageRun, WrittenAtStartAndDeletedAtTheEndOfTheSessionWithTheHistorySaved) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    ProgramRun run;
    // Old content at the page's path: the comparison below holds only once all of it is replaced,
    // with no tail of x left over.
    testing_support::write_file(run.start_page(), std::string(50000, 'x'));
    std::filesystem::create_directories(run.config_folder() + "/Quillmere");
    testing_support::write_file(run.settings_file(),
                                "[Settings]\nMRUcount=\\s2\nMRU  0=b\nMRU  1=a\n");
    run.start();
    ASSERT_TRUE(wait_until([&] { return read_file(run.start_page()) == app::StartPageText(); }));
    // Shown, so its visit is in the list.
    ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour));
    run.send(signal_number);
    EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
    EXPECT_FALSE(file_exists(run.start_page()));
    platform::KeyFileSettingsStore saved(run.config_folder());
    // The file loads as b, a; the start page's visit is added at the end, and saving runs from the
    // end back: start page, a, b, so 2 + 1 = 3 entries.
    EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRUcount", ""), " 3");
    EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRU  0", ""), run.start_page());
    EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRU  1", ""), "a");
    EXPECT_EQ(saved.GetSetting("Quillmere", "Settings", "MRU  2", ""), "b");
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
  // Reading the start page follows a link, so the wait above would also pass had the page been
  // written through it; only the target's text tells the two apart.
  EXPECT_EQ(read_file(victim), "keep me");
  run.send(SIGTERM);
  EXPECT_EQ(run.wait_for_exit(20s), 0);
  EXPECT_EQ(read_file(victim), "keep me");
}

}  // namespace
