// Pages that would hold the real program: one that opens dialog after dialog is ended, says
// why, and the window goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "processes.h"
#include "program_run.h"
#include "top_windows.h"
#include "user_input.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProcessSeen;
using testing_support::ProgramRun;
using testing_support::title_of;
using testing_support::wait_until;
using testing_support::WindowId;

// The program's window that is titled title, other than except; 0 when none is shown.
WindowId window_titled(const ProgramRun& run, const std::string& title, WindowId except = 0) {
  for (const WindowId window : testing_support::windows_of(run.pid()))
    if (window != except && title_of(window) == title) return window;
  return 0;
}

// Starts the program and waits until its window shows the start page; 0 if it does not.
WindowId start_and_show(ProgramRun& run) {
  run.start();
  WindowId window = 0;
  wait_until([&] { return (window = window_titled(run, "Quillmere")) != 0; });
  if (!testing_support::screen_centre_shows(testing_support::kStartPageColour)) return 0;
  return window;
}

bool caption_becomes(WindowId window, const std::string& title) {
  return wait_until([&] { return title_of(window) == title; });
}

std::vector<ProcessSeen> web_processes(pid_t program) {
  std::vector<ProcessSeen> found;
  for (const ProcessSeen& process : testing_support::Descendants(program))
    if (process.name == "WebKitWebProces") found.push_back(process);
  return found;
}

TEST(PageLimits, AlertLoopStoppedFromItsDialogEndsItsScriptAndTheWindowGoesOn) {
  ProgramRun run;
  const std::string loop = run.folder("loop.htm"), next = run.folder("next.htm");
  testing_support::write_file(
      loop, "<title>Loop</title><script>let i = 0; while (true) alert('Again ' + ++i);</script>");
  testing_support::write_file(next, "<title>Next</title>the next page");
  const WindowId window = start_and_show(run);
  ASSERT_NE(window, 0u) << run.stderr_text();

  ASSERT_TRUE(testing_support::go_to(window, loop));
  WindowId first = 0, second = 0;
  ASSERT_TRUE(wait_until([&] { return (first = window_titled(run, "Local page")) != 0; }));
  ASSERT_TRUE(testing_support::press_keys(first, {"Return"}));
  // The second dialog offers to stop the page; its check box has the focus.
  ASSERT_TRUE(wait_until([&] { return (second = window_titled(run, "Local page", first)) != 0; }));
  const std::vector<ProcessSeen> while_looping = web_processes(run.pid());
  ASSERT_TRUE(testing_support::press_keys(second, {"space", "Return"}));

  ASSERT_TRUE(caption_becomes(window, "Page stopped at your request")) << title_of(window);
  EXPECT_TRUE(wait_until([&] {
    return std::any_of(while_looping.begin(), while_looping.end(),
                       [](const ProcessSeen& process) { return !testing_support::StillRunning(process); });
  })) << "the looping page's process still runs";
  ASSERT_TRUE(testing_support::go_to(window, next));
  EXPECT_TRUE(caption_becomes(window, "Next")) << title_of(window);

  run.send(SIGTERM);
  EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
}

}  // namespace
