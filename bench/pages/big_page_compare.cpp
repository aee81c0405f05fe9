// The time from Enter to "Done" for a 4 MB page of many links, headings and code blocks
// (BigPage), in the real program against the bare engine with the same engine settings and
// the sandbox, in turn, each run a new start from empty caches (MeasuredRun).
//
// Quillmere: once its start page shows, the page's path is typed into the address box and
// Enter pressed (XTest). "Done" is seen on the screen: from the press until the status line's
// pixels show "Done" again, after they have shown something else ("Opening page ..."). What
// "Done" looks like is taken from the start page's, with nothing under the pointer; that
// each run showed the big page is checked by its caption.
// The bare engine (bare_engine --as-quillmere --then PAGE): Enter pressed in its window makes
// it load the page; from the press until it reports the load finished, the engine event on
// which Quillmere shows "Done". That is at least one frame sooner than a status line can show
// it, so the comparison leans, if at all, against Quillmere.
//
// Usage (on an X display): big_page_compare QUILLMERE BARE_ENGINE [RUNS, default 11]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/start_page.h"
#include "big_page.h"
#include "measured_run.h"
#include "quillmere_window.h"
#include "summary.h"
#include "temp_dir.h"
#include "x_screen.h"

// After gtkmm, which the window's control table brings.
#include <X11/keysym.h>

namespace {

using bench::Clock;
constexpr std::size_t kPageBytes = 4'000'000;

struct Work {
  Work() {
    std::filesystem::create_directories(folder / "app");
    std::ofstream(start_page(), std::ios::binary) << app::StartPageText();
    std::ofstream(page(), std::ios::binary) << bench::BigPage(kPageBytes);
  }
  std::string start_page() const { return folder / "Blank.htm"; }
  std::string page() const { return folder / "all.html"; }
  std::string config() const { return folder / "config"; }

  testing_support::TempDir folder;
};

// Quillmere with its start page shown, the page's path typed into the address box, and
// what its status line shows once the start page has loaded: "Done", since nothing under
// the pointer has changed it.
struct QuillmereReady {
  bench::WindowId window;
  bench::Area status;
  bench::Pixels done;
};

QuillmereReady ready_to_press_enter(bench::XScreen& screen, const bench::MeasuredRun& run,
                                    const std::string& page) {
  if (!screen.wait_for_centre(bench::kStartPageColour, run.started() + std::chrono::seconds(30)))
    throw std::runtime_error("Quillmere never showed its start page");
  const bench::WindowId window =
      screen.window_of(run.pid(), Clock::now() + std::chrono::seconds(5));
  const auto quiet = std::chrono::milliseconds(300);
  screen.wait_until_quiet(window, quiet, Clock::now() + std::chrono::seconds(10));
  const bench::Area status = bench::ControlOnScreen(screen, window, "LblStatus");
  const bench::Pixels done = screen.grab(status);
  const bench::Area box = bench::ControlOnScreen(screen, window, "cboAddress");
  screen.click(bench::MiddleX(box), bench::MiddleY(box));
  bench::EmptyAddressBox(screen);
  screen.type(page);
  screen.wait_until_quiet(window, quiet, Clock::now() + std::chrono::seconds(10));
  return {window, status, done};
}

void wait_for_caption(bench::WindowId window, Clock::time_point deadline) {
  while (testing_support::title_of(window) != bench::kBigPageTitle) {
    if (Clock::now() >= deadline) throw std::runtime_error("Quillmere did not show the big page");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The time, and what "Done" looked like, so that every run can be held to the first.
struct QuillmereTime {
  double ms;
  bench::Pixels done;
};

QuillmereTime quillmere_run(bench::XScreen& screen, const Work& work, const std::string& program) {
  // Nothing is under the pointer when the window opens.
  screen.move_pointer(0, 0);
  bench::MeasuredRun run({program}, work.config());
  const QuillmereReady ready = ready_to_press_enter(screen, run, work.page());
  const Clock::time_point pressed = Clock::now();
  screen.key(XK_Return);
  const auto deadline = pressed + std::chrono::seconds(60);
  const auto is_done = [&](const bench::Pixels& now) { return now == ready.done; };
  if (!screen.wait_for_area(ready.window, ready.status, std::not_fn(is_done), deadline))
    throw std::runtime_error("Quillmere's status line never changed");
  const auto shown = screen.wait_for_area(ready.window, ready.status, is_done, deadline);
  if (!shown) throw std::runtime_error("Quillmere's status line never showed Done again");
  wait_for_caption(ready.window, Clock::now() + std::chrono::seconds(5));
  return {bench::MsBetween(pressed, *shown), ready.done};
}

// The time until the engine reports a finished load of uri, or nothing by the deadline.
std::optional<Clock::time_point> finished(bench::MeasuredRun& run, const std::string& uri,
                                          Clock::time_point deadline) {
  while (const auto line = run.next_line(deadline))
    if (*line == "finished " + uri) return Clock::now();
  return std::nullopt;
}

double bare_engine_run(bench::XScreen& screen, const Work& work, const std::string& bare_engine) {
  bench::MeasuredRun run({bare_engine, "--as-quillmere", "--then", work.page(), work.start_page()},
                         work.config(), true);
  if (!finished(run, "file://" + work.start_page(), run.started() + std::chrono::seconds(30)))
    throw std::runtime_error("the bare engine never loaded the start page");
  if (!screen.wait_for_centre(bench::kStartPageColour, Clock::now() + std::chrono::seconds(10)))
    throw std::runtime_error("the bare engine never showed the start page");
  // Keys go to the window under the pointer; there is no window manager to give the focus.
  screen.point_at_centre();
  const Clock::time_point pressed = Clock::now();
  screen.key(XK_Return);
  const auto loaded = finished(run, "file://" + work.page(), pressed + std::chrono::seconds(60));
  if (!loaded) throw std::runtime_error("the bare engine never finished loading the page");
  return bench::MsBetween(pressed, *loaded);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s QUILLMERE BARE_ENGINE [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
  try {
    bench::XScreen screen;
    const Work work;
    const std::string quillmere = work.folder / "app/quillmere";
    std::filesystem::copy_file(argv[1], quillmere);
    std::optional<bench::Pixels> done;
    std::vector<double> quillmere_ms, bare_ms, ratios;
    std::printf("run  quillmere_ms  matched_ms\n");
    for (int i = 0; i < runs; ++i) {
      // The order turns from run to run.
      QuillmereTime q;
      double b = 0;
      if (i % 2 == 0) {
        q = quillmere_run(screen, work, quillmere);
        b = bare_engine_run(screen, work, argv[2]);
      } else {
        b = bare_engine_run(screen, work, argv[2]);
        q = quillmere_run(screen, work, quillmere);
      }
      if (done && q.done != *done) throw std::runtime_error("the status lines of two runs differ");
      done = q.done;
      quillmere_ms.push_back(q.ms);
      bare_ms.push_back(b);
      ratios.push_back(q.ms / b);
      std::printf("%3d  %11.1f  %10.1f\n", i + 1, q.ms, b);
      std::fflush(stdout);
    }
    std::printf("page: %zu bytes\n", std::filesystem::file_size(work.page()));
    std::printf("ratio enter_to_done quillmere/matched %s  quillmere %s ms  matched %s ms\n",
                bench::Describe(bench::Summarize(ratios), 3).c_str(),
                bench::Describe(bench::Summarize(quillmere_ms), 1).c_str(),
                bench::Describe(bench::Summarize(bare_ms), 1).c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "big_page_compare: %s\n", failure.what());
    return 1;
  }
  return 0;
}
