// The time from a key pressed in the real program's address box to the frame on the screen
// that shows the text auto-complete has made of it, with 100 and with 10 000 entries in the
// address list.
//
// The program starts with 98 entries in its stored history and records its start page. The
// store keeps at most 100 entries, so the rest are recorded as a user's visits are: typed
// into the box, the program is sent to a chain of local pages, each of which leads to the
// next as soon as it is shown; the chain ends on a page whose address no other entry begins
// like, the last entry of the list.
//
// The box then holds the work folder's path ("/tmp/.../"), and the key timed is the next
// character of the last page's path: only the last entry begins so, so auto-complete looks
// at every entry and then fills the box. The key is pressed and released at once through
// XTest; the time runs from its press until the box's pixels first show the completed text,
// as the first key of the run left them once the window had gone quiet. XDamage tells each
// drawing into the window. (No frame shows the key without its completion: the first frame
// that differs at all is this one.)
//
// Usage (on an X display): key_to_screen QUILLMERE [KEYS, default 31]
// Prints one line a figure: "name<TAB>median<TAB>unit<TAB>keys<TAB>[quartiles]".
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "address_sample.h"
#include "history/address_list.h"
#include "history/history_store.h"
#include "measured_run.h"
#include "platform/key_file_settings_store.h"
#include "quillmere_window.h"
#include "summary.h"
#include "temp_dir.h"
#include "top_windows.h"
#include "x_screen.h"

// After gtkmm, which the window's control table brings.
#include <X11/keysym.h>

namespace {

using bench::Clock;
using testing_support::write_file;
constexpr std::size_t kStoredEntries = 98;
constexpr auto kQuiet = std::chrono::milliseconds(300);

// The work folder: the program, its settings, the chain of pages.
class Work {
 public:
  explicit Work(const std::string& quillmere) {
    std::filesystem::create_directories(folder_ / "app");
    std::filesystem::copy_file(quillmere, program());
    store_history();
    // A caret that blinks would draw into the box while nothing happens.
    std::filesystem::create_directories(folder_ / "config/gtk-3.0");
    write_file(folder_ / "config/gtk-3.0/settings.ini", "[Settings]\ngtk-cursor-blink=false\n");
  }

  std::string program() const { return folder_ / "app/quillmere"; }
  std::string config() const { return folder_ / "config"; }
  // What the box holds before the key: the folder that every page of the run lies in.
  std::string typed() const { return folder_.path() + "/"; }
  // The key, and the last entry that it completes to.
  static constexpr char kKey = 'z';
  std::string last_entry() const { return folder_ / "zz/last.html"; }

  // The address of the chain's first page, for visits more recorded visits.
  std::string write_chain(std::size_t visits) const {
    std::filesystem::create_directories(folder_ / "zz");
    write_file(last_entry(), "<!DOCTYPE html><title>last</title><p>The last page.</p>\n");
    if (visits == 1) return "file://" + last_entry();
    std::filesystem::create_directories(folder_ / "chain");
    // Each page replaces itself with the next, so the back list stays one page long.
    write_file(folder_ / "chain/visit.html",
               "<!DOCTYPE html><title>visit</title><script>\n"
               "const n = Number(location.search.slice(1));\n"
               "location.replace(n < " +
                   std::to_string(visits - 1) +
                   " ? 'visit.html?' + (n + 1) : '../zz/last.html');\n"
                   "</script>\n");
    return "file://" + folder_ / "chain/visit.html?1";
  }

 private:
  void store_history() const {
    platform::KeyFileSettingsStore store(config());
    history::AddressList list;
    bench::FillAddressList(list, kStoredEntries);
    history::SaveHistory(list, store);
    store.Commit();
  }

  testing_support::TempDir folder_;
};

void wait_for_title(bench::WindowId window, const std::string& title, Clock::time_point deadline) {
  while (testing_support::title_of(window) != title) {
    if (Clock::now() >= deadline) throw std::runtime_error("the window never showed " + title);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void report(const std::string& name, const std::vector<double>& samples) {
  const bench::Summary summary = bench::Summarize(samples);
  std::printf("%s\t%.2f\tms\t%zu\t[%.2f, %.2f]\n", name.c_str(), summary.median, summary.count,
              summary.low_quartile, summary.high_quartile);
  std::fflush(stdout);
}

// The window with that many entries in its address list, the box focused, holding typed.
struct ShownWindow {
  bench::WindowId window;
  bench::Area box;
};

ShownWindow window_with_entries(bench::XScreen& screen, const Work& work,
                                const bench::MeasuredRun& run, std::size_t entries) {
  const Clock::time_point started = Clock::now();
  if (!screen.wait_for_centre(bench::kStartPageColour, started + std::chrono::seconds(30)))
    throw std::runtime_error("the program never showed its start page");
  const bench::WindowId window = screen.window_of(run.pid(), started + std::chrono::seconds(30));
  const bench::Area box = bench::ControlOnScreen(screen, window, "cboAddress");
  screen.click(bench::MiddleX(box), bench::MiddleY(box));
  bench::EmptyAddressBox(screen);
  screen.type(work.write_chain(entries - kStoredEntries - 1));
  const Clock::time_point sent = Clock::now();
  screen.key(XK_Return);
  wait_for_title(window, "last", sent + std::chrono::minutes(15));
  std::fprintf(stderr, "key_to_screen: %zu entries, the visits took %.1f s\n", entries,
               bench::MsBetween(sent, Clock::now()) / 1000);
  // The box as the key finds it: the folder typed, without what auto-complete proposed.
  bench::EmptyAddressBox(screen);
  screen.type(work.typed());
  screen.key(XK_BackSpace);
  screen.wait_until_quiet(window, kQuiet, Clock::now() + std::chrono::seconds(10));
  return {window, box};
}

void time_keys(const std::string& quillmere, std::size_t entries, int keys) {
  bench::XScreen screen;
  const Work work(quillmere);
  bench::MeasuredRun run({work.program()}, work.config());
  const ShownWindow shown = window_with_entries(screen, work, run, entries);
  const bench::Pixels before = screen.grab(shown.box);
  screen.key(static_cast<unsigned long>(Work::kKey));
  screen.wait_until_quiet(shown.window, kQuiet, Clock::now() + std::chrono::seconds(10));
  const bench::Pixels completed = screen.grab(shown.box);
  if (completed == before) throw std::runtime_error("the key changed nothing on the screen");

  std::vector<double> times;
  for (int i = 0; i < keys; ++i) {
    // Two BackSpaces take away the proposal and the key; their releases complete nothing.
    screen.key(XK_BackSpace);
    screen.key(XK_BackSpace);
    screen.wait_until_quiet(shown.window, kQuiet, Clock::now() + std::chrono::seconds(10));
    if (screen.grab(shown.box) != before) throw std::runtime_error("the box did not go back");
    const Clock::time_point pressed = Clock::now();
    screen.key(static_cast<unsigned long>(Work::kKey));
    const auto done = screen.wait_for_area(
        shown.window, shown.box, [&](const bench::Pixels& now) { return now == completed; },
        pressed + std::chrono::seconds(10));
    if (!done) throw std::runtime_error("the completed text never showed");
    times.push_back(bench::MsBetween(pressed, *done));
  }
  report("key_to_completed_text_" + std::to_string(entries), times);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s QUILLMERE [KEYS]\n", argv[0]);
    return 2;
  }
  const int keys = argc > 2 ? std::max(1, std::atoi(argv[2])) : 31;
  try {
    for (const std::size_t entries : {100u, 10000u}) time_keys(argv[1], entries, keys);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "key_to_screen: %s\n", failure.what());
    return 1;
  }
  return 0;
}
