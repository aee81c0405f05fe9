// Starts Quillmere and the bare engine in turn and measures, run by run, the time from exec
// to the first frame on the screen that shows the start page's background colour, and the
// private memory (USS) and Pss of the program's whole process tree a second later.
//
// The programs, in the order of the comparisons printed:
// - quillmere;
// - matched: the bare engine with the engine settings Quillmere gives it and the sandbox
//   (bare_engine --as-quillmere), what Quillmere is measured against;
// - defaults: the bare engine as the engine comes, which shows what those settings buy;
// - further builds of Quillmere named with --also, to try a change side by side.
//
// Each round starts every program once, the order turning by one from round to round, and
// each ratio is the median of the rounds' ratios. A run starts only when every process of
// the one before has ended, and it has cache and data folders of its own (MeasuredRun). A
// round before the first is not counted: it starts the session's accessibility bus, which
// then stays for all.
//
// Usage (on an X display):
//   startup_compare QUILLMERE BARE_ENGINE [RUNS, default 11] [--also QUILLMERE2]...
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
#include "summary.h"
#include "temp_dir.h"
#include "x_screen.h"

namespace {

using bench::Clock;

struct Sample {
  double first_paint_ms;
  double uss_mib;
  double pss_mib;
};

struct Program {
  std::string name;
  std::vector<std::string> command;
  std::vector<Sample> samples;
};

struct Figure {
  const char* name;
  const char* unit;
  double Sample::*value;
};

constexpr Figure kFigures[] = {{"first_paint", "ms", &Sample::first_paint_ms},
                               {"uss", "MiB", &Sample::uss_mib},
                               {"pss", "MiB", &Sample::pss_mib}};

Sample run_once(bench::XScreen& screen, const Program& program, const std::string& config) {
  bench::MeasuredRun run(program.command, config);
  const auto painted =
      screen.wait_for_centre(bench::kStartPageColour, run.started() + std::chrono::seconds(30));
  if (!painted) throw std::runtime_error(program.name + " never showed the start page");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const bench::TreeMemory memory = run.memory();
  run.end();
  // The next run starts on a screen without this one's page.
  while (screen.centre_pixel() == bench::kStartPageColour)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return {bench::MsBetween(run.started(), *painted), memory.uss_mib, memory.pss_mib};
}

std::vector<double> values(const Program& program, const Figure& figure) {
  std::vector<double> found;
  for (const Sample& sample : program.samples) found.push_back(sample.*figure.value);
  return found;
}

// a's figure against b's, round by round: "ratio first_paint quillmere/matched 1.127
// [1.050, 1.200] quillmere 452.1 ms [...] matched 401.0 ms [...]".
void print_comparison(const Program& a, const Program& b) {
  for (const Figure& figure : kFigures) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.samples.size(); ++i)
      ratios.push_back(a.samples[i].*figure.value / b.samples[i].*figure.value);
    std::printf("ratio %s %s/%s %s  %s %s %s  %s %s %s\n", figure.name, a.name.c_str(),
                b.name.c_str(), bench::Describe(bench::Summarize(ratios), 3).c_str(),
                a.name.c_str(), bench::Describe(bench::Summarize(values(a, figure)), 1).c_str(),
                figure.unit, b.name.c_str(),
                bench::Describe(bench::Summarize(values(b, figure)), 1).c_str(), figure.unit);
  }
}

void print_round(int round, const std::vector<Program>& programs) {
  std::printf("%5d", round);
  for (const Program& program : programs) {
    const Sample& last = program.samples.back();
    std::printf("  %8.1f %7.1f %7.1f", last.first_paint_ms, last.uss_mib, last.pss_mib);
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const bench::ComparisonArguments arguments = bench::ReadComparisonArguments(argc, argv, 11);
    bench::XScreen screen;
    const testing_support::TempDir work;
    const std::string page = work / "Blank.htm";
    std::ofstream(page, std::ios::binary) << app::StartPageText();

    std::vector<Program> programs = {
        {"quillmere", {bench::InstalledCopy(arguments.quillmere, work / "app")}, {}},
        {"matched", {arguments.bare_engine, "--as-quillmere", page}, {}},
        {"defaults", {arguments.bare_engine, page}, {}}};
    for (std::size_t i = 0; i < arguments.also.size(); ++i) {
      const std::string name = "also" + std::to_string(i + 1);
      programs.push_back({name, {bench::InstalledCopy(arguments.also[i], work / name)}, {}});
    }

    for (const Program& program : programs) run_once(screen, program, work / "config");
    std::printf("round");
    for (const Program& program : programs)
      std::printf("  %s: first paint ms, USS MiB, Pss MiB", program.name.c_str());
    std::printf("\n");
    for (int round = 0; round < arguments.runs; ++round) {
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        Program& program = programs[(turn + static_cast<std::size_t>(round)) % programs.size()];
        program.samples.push_back(run_once(screen, program, work / "config"));
      }
      print_round(round + 1, programs);
    }
    print_comparison(programs[0], programs[1]);
    print_comparison(programs[0], programs[2]);
    print_comparison(programs[1], programs[2]);
    for (std::size_t also = 3; also < programs.size(); ++also) {
      print_comparison(programs[also], programs[1]);
      print_comparison(programs[also], programs[0]);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "startup_compare: %s\n", failure.what());
    return 1;
  }
  return 0;
}
