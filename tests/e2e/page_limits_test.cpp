// Pages that would hold the real program: one that opens dialog after dialog, and one that
// takes memory as fast as it can. Each is ended, says why, and the window goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iostream>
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

// The memory of the program's process tree: the proportional set sizes summed, so that a
// page shared by several of its processes counts once.
unsigned long long tree_memory(pid_t program) {
  std::vector<pid_t> tree = {program};
  for (const ProcessSeen& process : testing_support::Descendants(program))
    tree.push_back(process.pid);
  unsigned long long total = 0;
  for (const pid_t pid : tree) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string field; rollup >> field;)
      if (field == "Pss:") {
        unsigned long long kib = 0;
        rollup >> kib;
        total += kib << 10;
        break;
      }
  }
  return total;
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

TEST(PageLimits, PageThatEatsMemoryIsEndedBeforeTheProgramPassesThreeGiB) {
  constexpr unsigned long long kMost = 3ull << 30;
  ProgramRun run;
  const std::string eater = run.folder("eater.htm"), after = run.folder("after.htm");
  // 24 MiB every tenth of a second, each byte written, all kept.
  testing_support::write_file(eater,
                              "<title>Eating</title><script>const kept = [];"
                              "setInterval(() => kept.push(new Uint8Array(24 << 20).fill(1)), 100);"
                              "</script>");
  testing_support::write_file(after, "<title>After</title>another page");
  const WindowId window = start_and_show(run);
  ASSERT_NE(window, 0u) << run.stderr_text();

  ASSERT_TRUE(testing_support::go_to(window, eater));
  ASSERT_TRUE(caption_becomes(window, "Eating")) << title_of(window);
  unsigned long long peak = 0;
  const bool ended = wait_until(
      [&] {
        peak = std::max(peak, tree_memory(run.pid()));
        // The machine is shared: a page that gets this far is not let go on.
        if (peak > kMost) run.send(SIGKILL);
        return peak > kMost || title_of(window) == "Page stopped: too much memory";
      },
      90s);
  ASSERT_LE(peak, kMost) << "the program's processes used " << (peak >> 20) << " MiB";
  ASSERT_TRUE(ended) << title_of(window);
  std::cout << "The program's processes used at most " << (peak >> 20) << " MiB.\n";

  ASSERT_TRUE(testing_support::go_to(window, after));
  EXPECT_TRUE(caption_becomes(window, "After")) << title_of(window);
  run.send(SIGTERM);
  EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
}

}  // namespace
