// Starts Quillmere and the bare engine window in turn, and for each run measures the time
// from exec to the first frame on the screen that shows the start page's background
// colour, and the proportional set size of the whole process tree a second later. Prints
// each run, the medians and the median of the pairwise ratios.
//
// Each round starts every program once; the order turns by one from round to round (A B,
// B A, ...), so that neither always starts while the other's engine processes are still
// going away. A run starts only when every process of the run before has ended.
//
// Usage (on an X display): startup_compare QUILLMERE BARE_ENGINE [RUNS] [--matched]
// --matched adds the bare engine with the engine settings Quillmere chooses (bare_engine
// --as-quillmere) as a third program: the two figures against it show what Quillmere's
// own window and start-up cost beyond the engine.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/start_page.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned long kBackground = 0x8DDAF3;

struct Sample {
  double first_paint_ms;
  double pss_mib;
};

struct Program {
  std::string name;
  std::vector<std::string> command;
  std::vector<Sample> samples;
};

struct ProcessState {
  pid_t parent;
  char state;
};

std::map<pid_t, ProcessState> processes() {
  std::map<pid_t, ProcessState> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    ProcessState process{};
    rest >> process.state >> process.parent;
    found[std::stoi(name)] = process;
  }
  return found;
}

// The process and all its descendants.
std::vector<pid_t> tree_of(pid_t root) {
  const auto all = processes();
  std::vector<pid_t> tree;
  for (const auto& [pid, process] : all) {
    for (pid_t up = pid; up > 1;) {
      if (up == root) {
        tree.push_back(pid);
        break;
      }
      auto found = all.find(up);
      if (found == all.end()) break;
      up = found->second.parent;
    }
  }
  return tree;
}

double pss_kib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  double value = 0;
  while (rollup >> key) {
    if (key == "Pss:") {
      rollup >> value;
      return value;
    }
  }
  return 0;
}

// Waits until none of the processes is running any more (a zombie counts as ended).
void wait_until_gone(const std::vector<pid_t>& tree) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < deadline) {
    const auto all = processes();
    const bool running = std::any_of(tree.begin(), tree.end(), [&](pid_t pid) {
      auto found = all.find(pid);
      return found != all.end() && found->second.state != 'Z' && found->second.state != 'X';
    });
    if (!running) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool shows_background(Display* display) {
  const int x = DisplayWidth(display, DefaultScreen(display)) / 2;
  const int y = DisplayHeight(display, DefaultScreen(display)) / 2;
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel == kBackground;
}

Sample run_once(Display* display, const std::vector<std::string>& command,
                const std::map<std::string, std::string>& environment) {
  const auto started = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const auto& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  double first_paint = -1;
  while (Clock::now() - started < std::chrono::seconds(30)) {
    if (shows_background(display)) {
      first_paint = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::vector<pid_t> tree = tree_of(child);
  double pss = 0;
  for (const pid_t pid : tree) pss += pss_kib(pid);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  wait_until_gone(tree);
  // Let the screen clear before the next run.
  while (shows_background(display)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return {first_paint, pss / 1024.0};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Median of the ratios of a's samples to b's, round by round.
double median_ratio(const Program& a, const Program& b, double Sample::*figure) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.samples.size(); ++i)
    ratios.push_back(a.samples[i].*figure / b.samples[i].*figure);
  return median(ratios);
}

double median_of(const Program& program, double Sample::*figure) {
  std::vector<double> values;
  for (const Sample& sample : program.samples) values.push_back(sample.*figure);
  return median(values);
}

void print_comparison(const Program& a, const Program& b) {
  std::printf("median first paint: %s %.1f ms, %s %.1f ms, ratio %.3f\n", a.name.c_str(),
              median_of(a, &Sample::first_paint_ms), b.name.c_str(),
              median_of(b, &Sample::first_paint_ms), median_ratio(a, b, &Sample::first_paint_ms));
  std::printf("median memory (Pss of the process tree): %s %.1f MiB, %s %.1f MiB, ratio %.3f\n",
              a.name.c_str(), median_of(a, &Sample::pss_mib), b.name.c_str(),
              median_of(b, &Sample::pss_mib), median_ratio(a, b, &Sample::pss_mib));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto matched = std::find(arguments.begin(), arguments.end(), "--matched");
  const bool with_matched = matched != arguments.end();
  if (with_matched) arguments.erase(matched);
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: %s QUILLMERE BARE_ENGINE [RUNS] [--matched]\n", argv[0]);
    return 2;
  }
  const int runs = arguments.size() > 2 ? std::atoi(arguments[2].c_str()) : 10;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }

  char pattern[] = "/tmp/quillmere-startup-XXXXXX";
  const std::string work = mkdtemp(pattern);
  for (const char* folder : {"/app", "/config", "/cache", "/bare"})
    std::filesystem::create_directories(work + folder);
  std::filesystem::copy_file(arguments[0], work + "/app/quillmere");
  const std::string page = work + "/bare/Blank.htm";
  std::ofstream(page, std::ios::binary) << app::StartPageText();
  const std::map<std::string, std::string> environment = {
      {"XDG_CONFIG_HOME", work + "/config"}, {"XDG_CACHE_HOME", work + "/cache"}};

  std::vector<Program> programs = {{"quillmere", {work + "/app/quillmere"}, {}},
                                   {"bare engine", {arguments[1], page}, {}}};
  if (with_matched)
    programs.push_back({"bare engine as quillmere", {arguments[1], "--as-quillmere", page}, {}});

  std::printf("run");
  for (const Program& program : programs) std::printf("  %s_ms  %s_MiB", program.name.c_str(), program.name.c_str());
  std::printf("\n");
  for (int i = 0; i < runs; ++i) {
    for (std::size_t turn = 0; turn < programs.size(); ++turn) {
      Program& program = programs[(turn + static_cast<std::size_t>(i)) % programs.size()];
      program.samples.push_back(run_once(display, program.command, environment));
    }
    std::printf("%3d", i + 1);
    for (const Program& program : programs)
      std::printf("  %8.1f  %8.1f", program.samples.back().first_paint_ms,
                  program.samples.back().pss_mib);
    std::printf("\n");
    std::fflush(stdout);
  }
  for (std::size_t other = 1; other < programs.size(); ++other)
    print_comparison(programs[0], programs[other]);
  std::filesystem::remove_all(work);
  XCloseDisplay(display);
  return 0;
}
