// Starts Quillmere and the bare engine window in turn, A B A B ..., and for each run measures
// the time from exec to the first frame on the screen that shows the start page's
// background colour, and the proportional set size of the whole process tree a second
// later. Prints each run, the medians and the median of the pairwise ratios.
//
// Usage (on an X display): startup_compare QUILLMERE BARE_ENGINE [RUNS]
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

std::map<pid_t, pid_t> parents() {
  std::map<pid_t, pid_t> parent_of;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    pid_t ppid;
    rest >> state >> ppid;
    parent_of[std::stoi(name)] = ppid;
  }
  return parent_of;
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

double tree_pss_mib(pid_t root) {
  const auto parent_of = parents();
  double total = 0;
  for (const auto& [pid, ppid] : parent_of) {
    for (pid_t up = pid; up > 1;) {
      if (up == root) {
        total += pss_kib(pid);
        break;
      }
      auto found = parent_of.find(up);
      if (found == parent_of.end()) break;
      up = found->second;
    }
  }
  return total / 1024.0;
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
  const double pss = tree_pss_mib(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  // Let the screen clear before the next run.
  while (shows_background(display)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return {first_paint, pss};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s QUILLMERE BARE_ENGINE [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 10;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }

  char pattern[] = "/tmp/quillmere-startup-XXXXXX";
  const std::string work = mkdtemp(pattern);
  for (const char* folder : {"/app", "/config", "/cache", "/bare"})
    std::filesystem::create_directories(work + folder);
  std::filesystem::copy_file(argv[1], work + "/app/quillmere");
  const std::string page = work + "/bare/Blank.htm";
  std::ofstream(page, std::ios::binary) << app::StartPageText();
  const std::map<std::string, std::string> environment = {
      {"XDG_CONFIG_HOME", work + "/config"}, {"XDG_CACHE_HOME", work + "/cache"}};

  std::vector<double> q_paint, b_paint, q_pss, b_pss, paint_ratio, pss_ratio;
  std::printf("run  quillmere_ms  bare_ms  quillmere_MiB  bare_MiB\n");
  for (int i = 0; i < runs; ++i) {
    const Sample q = run_once(display, {work + "/app/quillmere"}, environment);
    const Sample b = run_once(display, {argv[2], page}, environment);
    std::printf("%3d  %12.1f  %7.1f  %13.1f  %8.1f\n", i + 1, q.first_paint_ms, b.first_paint_ms,
                q.pss_mib, b.pss_mib);
    q_paint.push_back(q.first_paint_ms);
    b_paint.push_back(b.first_paint_ms);
    q_pss.push_back(q.pss_mib);
    b_pss.push_back(b.pss_mib);
    paint_ratio.push_back(q.first_paint_ms / b.first_paint_ms);
    pss_ratio.push_back(q.pss_mib / b.pss_mib);
  }
  std::printf("median first paint: quillmere %.1f ms, bare engine %.1f ms, ratio %.3f\n",
              median(q_paint), median(b_paint), median(paint_ratio));
  std::printf("median memory (Pss of the process tree): quillmere %.1f MiB, bare engine %.1f MiB, "
              "ratio %.3f\n",
              median(q_pss), median(b_pss), median(pss_ratio));
  std::filesystem::remove_all(work);
  XCloseDisplay(display);
  return 0;
}
