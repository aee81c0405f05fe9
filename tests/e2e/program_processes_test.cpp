// The real program and the engine's processes: none outlives the program, even after the
// page's process was killed while it ran.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include "processes.h"
#include "program_run.h"

namespace {

using namespace std::chrono_literals;
using testing_support::Descendants;
using testing_support::ProcessSeen;
using testing_support::ProgramRun;
using testing_support::wait_until;

std::vector<ProcessSeen> web_processes(pid_t program) {
  std::vector<ProcessSeen> found;
  for (const ProcessSeen& process : Descendants(program))
    if (process.name == "WebKitWebProces") found.push_back(process);
  return found;
}

TEST(ProgramProcesses, NoneOutlivesTheProgram) {
  for (const bool kill_page : {false, true}) {
    SCOPED_TRACE(kill_page ? "after the page's process was killed" : "closed normally");
    ProgramRun run;
    run.start();
    ASSERT_TRUE(wait_until([&] { return !web_processes(run.pid()).empty(); }));
    if (kill_page) {
      // Killed while the engine is still starting it, the engine gives up on the program
      // ("readPIDFromPeer"); what matters is a page process that has been running, as one
      // that has drawn its page has.
      ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour));
      const std::vector<ProcessSeen> killed = web_processes(run.pid());
      for (const ProcessSeen& page : killed) kill(page.pid, SIGKILL);
      // The crash page comes in a process of its own.
      ASSERT_TRUE(wait_until([&] {
        const auto now = web_processes(run.pid());
        return std::any_of(now.begin(), now.end(), [&](const ProcessSeen& process) {
          return testing_support::StillRunning(process) &&
                 std::none_of(killed.begin(), killed.end(),
                              [&](const ProcessSeen& gone) { return gone.pid == process.pid; });
        });
      }));
    }
    const std::vector<ProcessSeen> started = Descendants(run.pid());
    run.send(SIGTERM);
    ASSERT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
    for (const ProcessSeen& process : started) {
      SCOPED_TRACE(process.name);
      EXPECT_TRUE(wait_until([&] { return !testing_support::StillRunning(process); }, 10s));
    }
  }
}

}  // namespace
