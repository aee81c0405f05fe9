// 300 page loads in one window, and Back to a page visited before: Quillmere against the
// bare engine with the same engine settings and the sandbox (its cache model that of a web
// browser, the engine's default, and its page cache on), and that bare engine with the
// document-browser and the document-viewer cache models, and without its page cache, in
// turn, each run a new start from empty caches (MeasuredRun).
//
// Each run: the start page shows; a second later the private memory (USS) and Pss of the
// process tree are read. Enter sends the program to a chain of 300 local pages (PageChain),
// which it loads one after the other: Quillmere with the first page's path typed into its
// address box, the bare engine (bare_engine --then) by Enter alone. Once the middle of the
// screen shows the last page's colour, and a second later, the memory is read again: the
// growth is what 300 loads left behind. Then Back, to the page before, and Forward again,
// three times, by Alt+Left and Alt+Right in the page, which both programs take: each Back
// is timed from the key until the middle of the screen shows that page's colour.
//
// Further builds of Quillmere named with --also run in the same rounds, to try a change side
// by side.
//
// Usage (on an X display):
//   page_loads_compare QUILLMERE BARE_ENGINE [RUNS, default 5] [--also QUILLMERE2]...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/start_page.h"
#include "arguments.h"
#include "measured_run.h"
#include "page_chain.h"
#include "quillmere_window.h"
#include "summary.h"
#include "temp_dir.h"
#include "x_screen.h"

// After gtkmm, which the window's control table brings.
#include <X11/keysym.h>

namespace {

using bench::Clock;
constexpr std::size_t kPages = 300;
constexpr int kBacks = 3;

struct Sample {
  double start_uss_mib, growth_uss_mib, start_pss_mib, growth_pss_mib;
  double loads_s;  // from Enter until the last page showed
  double back_ms;  // the median of the run's Backs
};

// How a program is sent to the first page: Quillmere through its address box, the bare
// engine by Enter alone.
enum class SentBy { AddressBox, Enter };

struct Program {
  std::string name;
  std::vector<std::string> command;
  SentBy sent_by;
  std::vector<Sample> samples;
};

Clock::time_point wait_for_page(bench::XScreen& screen, std::size_t index,
                                Clock::time_point deadline) {
  const auto shown = screen.wait_for_centre(bench::PageColour(index), deadline);
  if (!shown) throw std::runtime_error("page " + std::to_string(index) + " never showed");
  return *shown;
}

// Sends the program to the first page; when Enter went.
Clock::time_point start_chain(bench::XScreen& screen, const Program& program,
                              const bench::MeasuredRun& run, const std::string& first_page) {
  if (program.sent_by == SentBy::Enter) {
    // Keys go to the window under the pointer; there is no window manager to give the focus.
    screen.point_at_centre();
  } else {
    const bench::WindowId window =
        screen.window_of(run.pid(), Clock::now() + std::chrono::seconds(5));
    const bench::Area box = bench::ControlOnScreen(screen, window, "cboAddress");
    screen.click(bench::MiddleX(box), bench::MiddleY(box));
    bench::EmptyAddressBox(screen);
    screen.type(first_page);
  }
  const Clock::time_point sent = Clock::now();
  screen.key(XK_Return);
  return sent;
}

// Back to the page before the last and Forward again, kBacks times, with the keys both
// programs take for them in the page; the median Back.
double time_backs(bench::XScreen& screen) {
  // A click where the page shows nothing gives it the keys.
  screen.click(screen.centre().x, screen.centre().y);
  std::vector<double> times;
  for (int i = 0; i < kBacks; ++i) {
    const Clock::time_point asked = Clock::now();
    screen.key(XK_Left, XK_Alt_L);
    const Clock::time_point shown =
        wait_for_page(screen, kPages - 2, asked + std::chrono::seconds(20));
    times.push_back(bench::MsBetween(asked, shown));
    screen.key(XK_Right, XK_Alt_L);
    wait_for_page(screen, kPages - 1, Clock::now() + std::chrono::seconds(20));
  }
  return bench::Summarize(times).median;
}

Sample run_once(bench::XScreen& screen, const Program& program, const std::string& config,
                const std::string& first_page) {
  // Nothing is under the pointer when the window opens.
  screen.move_pointer(0, 0);
  bench::MeasuredRun run(program.command, config);
  if (!screen.wait_for_centre(bench::kStartPageColour, run.started() + std::chrono::seconds(30)))
    throw std::runtime_error(program.name + " never showed the start page");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const bench::TreeMemory started = run.memory();
  const Clock::time_point sent = start_chain(screen, program, run, first_page);
  const Clock::time_point last = wait_for_page(screen, kPages - 1, sent + std::chrono::minutes(5));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const bench::TreeMemory loaded = run.memory();
  const double back_ms = time_backs(screen);
  run.end();
  return {started.uss_mib,
          loaded.uss_mib - started.uss_mib,
          started.pss_mib,
          loaded.pss_mib - started.pss_mib,
          bench::MsBetween(sent, last) / 1000,
          back_ms};
}

struct Figure {
  const char* name;
  const char* unit;
  double Sample::*value;
};

constexpr Figure kFigures[] = {{"start_uss", "MiB", &Sample::start_uss_mib},
                               {"growth_uss", "MiB", &Sample::growth_uss_mib},
                               {"start_pss", "MiB", &Sample::start_pss_mib},
                               {"growth_pss", "MiB", &Sample::growth_pss_mib},
                               {"loads", "s", &Sample::loads_s},
                               {"back", "ms", &Sample::back_ms}};

bench::Summary summary(const Program& program, const Figure& figure) {
  std::vector<double> values;
  for (const Sample& sample : program.samples) values.push_back(sample.*figure.value);
  return bench::Summarize(values);
}

// "median growth_uss matched-document-viewer 12.3 [11.0, 14.1] MiB", and a's figures against b's
// as differences run by run: "difference growth_uss quillmere-matched 0.4 [0.1, 0.9] MiB".
void print_figures(const Program& program) {
  for (const Figure& figure : kFigures)
    std::printf("median %s %s %s %s\n", figure.name, program.name.c_str(),
                bench::Describe(summary(program, figure), 2).c_str(), figure.unit);
}

void print_differences(const Program& a, const Program& b) {
  for (const Figure& figure : kFigures) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < a.samples.size(); ++i)
      differences.push_back(a.samples[i].*figure.value - b.samples[i].*figure.value);
    std::printf("difference %s %s-%s %s %s\n", figure.name, a.name.c_str(), b.name.c_str(),
                bench::Describe(bench::Summarize(differences), 2).c_str(), figure.unit);
  }
}

// Quillmere, the bare engine with its settings, that bare engine's variants, and the
// further builds of Quillmere to try.
std::vector<Program> programs_to_compare(const bench::ComparisonArguments& arguments,
                                         const testing_support::TempDir& work,
                                         const std::string& first_page,
                                         const std::string& start_page) {
  const auto bare_engine = [&](std::vector<std::string> options) {
    std::vector<std::string> command = {arguments.bare_engine, "--as-quillmere"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"--then", first_page, start_page});
    return command;
  };
  std::vector<Program> programs = {
      {"quillmere",
       {bench::InstalledCopy(arguments.quillmere, work / "app")},
       SentBy::AddressBox,
       {}},
      {"matched", bare_engine({}), SentBy::Enter, {}},
      {"matched-document-browser",
       bare_engine({"--cache-model=document-browser"}),
       SentBy::Enter,
       {}},
      {"matched-document-viewer",
       bare_engine({"--cache-model=document-viewer"}),
       SentBy::Enter,
       {}},
      {"matched-no-page-cache", bare_engine({"--no-page-cache"}), SentBy::Enter, {}}};
  for (std::size_t i = 0; i < arguments.also.size(); ++i) {
    const std::string name = "also" + std::to_string(i + 1);
    programs.push_back(
        {name, {bench::InstalledCopy(arguments.also[i], work / name)}, SentBy::AddressBox, {}});
  }
  return programs;
}

void print_sample(int round, const Program& program) {
  const Sample& last = program.samples.back();
  std::printf(
      "round %d %s: USS %.1f MiB, +%.1f after the loads; Pss %.1f, +%.1f; loads %.2f s; "
      "Back %.1f ms\n",
      round, program.name.c_str(), last.start_uss_mib, last.growth_uss_mib, last.start_pss_mib,
      last.growth_pss_mib, last.loads_s, last.back_ms);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const bench::ComparisonArguments arguments = bench::ReadComparisonArguments(argc, argv, 5);
    bench::XScreen screen;
    const testing_support::TempDir work;
    const std::string first_page = bench::WritePageChain(work / "pages", kPages);
    const std::string start_page = work / "Blank.htm";
    std::ofstream(start_page, std::ios::binary) << app::StartPageText();
    std::vector<Program> programs = programs_to_compare(arguments, work, first_page, start_page);
    for (int round = 0; round < arguments.runs; ++round) {
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        Program& program = programs[(turn + static_cast<std::size_t>(round)) % programs.size()];
        program.samples.push_back(run_once(screen, program, work / "config", first_page));
        print_sample(round + 1, program);
      }
    }
    for (const Program& program : programs) print_figures(program);
    // Quillmere and the bare engine's variants against the bare engine; builds to try against
    // Quillmere.
    print_differences(programs[0], programs[1]);
    for (std::size_t other = 2; other < programs.size(); ++other)
      print_differences(programs[other],
                        programs[programs[other].name.starts_with("also") ? 0 : 1]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "page_loads_compare: %s\n", failure.what());
    return 1;
  }
  return 0;
}
