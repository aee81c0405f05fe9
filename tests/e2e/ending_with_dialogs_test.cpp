// The session's end while a dialog is open over the real program: the shut-down steps run
// once, and the program ends with its dialog instead of waiting for someone to close it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/key_file_settings_store.h"
#include "processes.h"
#include "program_run.h"
#include "x_input.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramRun;
using testing_support::wait_until;
using testing_support::WindowId;

// A click in the middle of a control of the window, from its rectangle in twips.
void click_control(WindowId window, int left, int top, int width, int height) {
  testing_support::XClick(window, (left + width / 2) / 15, (top + height / 2) / 15);
}

bool shows_window_titled(pid_t program, const std::string& title) {
  for (WindowId window : testing_support::windows_of(program))
    if (testing_support::title_of(window) == title) return true;
  return false;
}

std::vector<std::string> saved_history(const ProgramRun& run) {
  platform::KeyFileSettingsStore saved(run.config_folder());
  std::vector<std::string> entries;
  const int count = std::stoi(saved.GetSetting("Quillmere", "Settings", "MRUcount", "0"));
  for (int i = 0; i < count; ++i)
    entries.push_back(saved.GetSetting("Quillmere", "Settings", "MRU  " + std::to_string(i), ""));
  return entries;
}

TEST(EndingWithADialog, TheSessionsEndEndsTheProgramWithTheHistorySaved) {
  const struct {
    const char* dialog;
    std::function<void(WindowId)> open;
    std::string title;
    int signal_number;
  } cases[] = {
      {"Open", [](WindowId window) { click_control(window, 5520, 120, 855, 495); },
       "Open Local Web Page", SIGTERM},
      {"Save As", [](WindowId window) { click_control(window, 6480, 120, 855, 495); },
       "Save Web Page", SIGINT},
      {"print", [](WindowId) { testing_support::XKeys({"ctrl+p"}); }, "Print", SIGHUP},
      {"a page's alert",
       [](WindowId window) {
         // The "about:" box shows what is typed into it as a page, script and all.
         click_control(window, 1920 + 1320, 720 + 360, 4815, 285);
         testing_support::XType("<script>alert('Hello')</script>");
       },
       "This page", SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    ProgramRun run;
    run.start();
    ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour));
    const std::vector<WindowId> windows = testing_support::windows_of(run.pid());
    ASSERT_EQ(windows.size(), 1u);
    testing_support::XFocus(windows[0]);
    c.open(windows[0]);
    ASSERT_TRUE(wait_until([&] { return shows_window_titled(run.pid(), c.title); }));

    const std::vector<testing_support::ProcessSeen> started =
        testing_support::Descendants(run.pid());
    run.send(c.signal_number);
    ASSERT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
    EXPECT_FALSE(testing_support::file_exists(run.start_page()));
    EXPECT_THAT(saved_history(run), ::testing::Contains(run.start_page()));
    for (const testing_support::ProcessSeen& process : started) {
      SCOPED_TRACE(process.name);
      EXPECT_TRUE(wait_until([&] { return !testing_support::StillRunning(process); }, 10s));
    }
  }
}

}  // namespace
