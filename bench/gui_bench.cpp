// The address box at scale inside the real window, with the fake browser control: one key
// typed (its press and its release, delivered as the keyboard's) until auto-complete has
// done; the drop-down from the request until its list is drawn; visit recording with the
// box showing every entry; and the memory the entries cost once the box shows them. Not a
// test: it prints figures, one line each, "name<TAB>median<TAB>unit<TAB>samples".
//
// Usage (on an X display): gui_bench [samples of each, default 101]
#include <gtkmm/main.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "address_sample.h"
#include "app/main_window.h"
#include "fake_browser.h"
#include "gui_support.h"
#include "memory_settings_store.h"
#include "platform/send_keys.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::pump;
using testing_support::run_until;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const std::string& name, std::vector<double> samples, const char* unit) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  const double median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  std::printf("%s\t%.4f\t%s\t%zu\n", name.c_str(), median, unit, n);
  std::fflush(stdout);
}

// The window with entries in its address box, shown, the focus in the box.
class Window {
 public:
  explicit Window(std::size_t entries) {
    auto browser = std::make_unique<testing_support::FakeBrowser>();
    Brow = browser.get();
    form = std::make_unique<app::Form1>(std::move(browser), settings, folder.path());
    bench::FillAddressList(form->cboAddress.list(), entries);
    if (!testing_support::show_and_focus(*form)) throw std::runtime_error("the window never showed");
    field().grab_focus();
    pump();
  }
  Gtk::Entry& field() { return form->cboAddress.entry(); }

  testing_support::TempDir folder;
  testing_support::MemorySettingsStore settings;
  testing_support::FakeBrowser* Brow = nullptr;
  std::unique_ptr<app::Form1> form;
};

// The box holds typed but its last character, the caret at its end; then that character is
// typed, so that its release completes. expected is what the box then shows.
void time_key_release(const std::string& name, std::size_t entries, const std::string& typed,
                      const std::string& expected, int samples) {
  Window window(entries);
  const std::string before = typed.substr(0, typed.size() - 1);
  const std::string key = typed.substr(typed.size() - 1);
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) {
    window.field().set_text(before);
    window.field().set_position(-1);
    pump();
    const auto start = Clock::now();
    platform::SendKeys(key);
    times.push_back(ms_since(start));
    if (window.field().get_text() != expected) throw std::runtime_error(name + ": wrong completion");
  }
  report(name, times, "ms");
}

GtkWidget* drop_down_list(addressbox::AddressBox& box) {
  return gtk_accessible_get_widget(GTK_ACCESSIBLE(gtk_combo_box_get_popup_accessible(box.gobj())));
}

// From the request to the end of the first drawing of the drop-down's list. The drop-down
// takes the pointer and the keyboard as it opens; when X refuses that grab (another client
// holds one, the server is slow to show the window) GTK closes it again, at once or once
// the busy server answers, before the list is drawn; the request is then made again.
double open_drop_down(Window& window) {
  addressbox::AddressBox& box = window.form->cboAddress;
  GtkWidget* list = drop_down_list(box);
  Clock::time_point drawn{};
  const gulong handler = g_signal_connect_after(
      list, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) -> gboolean {
        *static_cast<Clock::time_point*>(data) = Clock::now();
        return FALSE;
      }),
      &drawn);
  Clock::time_point start{};
  bool shown = false;
  for (int attempt = 0; attempt < 20 && !shown; ++attempt) {
    if (attempt > 0) {
      std::fprintf(stderr, "gui_bench: the drop-down closed before it was drawn; asking again\n");
      run_until([&] { return !gtk_widget_get_mapped(list); });
      run_until([] { return false; }, std::chrono::milliseconds(50));
    }
    drawn = {};
    start = Clock::now();
    box.popup();
    run_until([&] { return drawn != Clock::time_point{} || !box.property_popup_shown(); });
    shown = drawn != Clock::time_point{};
  }
  g_signal_handler_disconnect(list, handler);
  if (!shown) throw std::runtime_error("the drop-down never opened");
  const double elapsed = std::chrono::duration<double, std::milli>(drawn - start).count();
  box.popdown();
  run_until([&] { return !gtk_widget_get_mapped(list); });
  pump();
  return elapsed;
}

void time_drop_down(std::size_t entries, int windows, int reopenings) {
  std::vector<double> first, again;
  for (int w = 0; w < windows; ++w) {
    Window window(entries);
    first.push_back(open_drop_down(window));
    if (w == 0)
      for (int i = 0; i < reopenings; ++i) again.push_back(open_drop_down(window));
  }
  const std::string count = std::to_string(entries);
  report("drop_down_first_open_" + count, first, "ms");
  report("drop_down_reopen_" + count, again, "ms");
}

// Each completed navigation is to a page not yet in the list.
void time_visit_recording(std::size_t entries, int samples) {
  Window window(entries);
  std::vector<double> times;
  for (int i = 0; i < samples; ++i) {
    window.Brow->location_url = "http://www.visit" + std::to_string(i) + ".example/";
    const auto start = Clock::now();
    window.Brow->NavigateComplete2.emit();
    times.push_back(ms_since(start));
    pump();
  }
  if (window.field().get_text() != "www.visit" + std::to_string(samples - 1) + ".example/")
    throw std::runtime_error("the visit was not recorded");
  report("visit_recording_window_" + std::to_string(entries), times, "ms");
}

struct Memory {
  double heap;  // bytes allocated and not freed, mapped blocks included
  double pss;   // the process's proportional set size, in bytes
};

Memory memory_now() {
  const struct mallinfo2 info = mallinfo2();
  Memory memory{static_cast<double>(info.uordblks + info.hblkhd), 0};
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string key;
  while (rollup >> key)
    if (key == "Pss:" && rollup >> memory.pss) memory.pss *= 1024;
  return memory;
}

// What the process grows by when the shown box is given the entries, and once its
// drop-down has been opened, against the bytes of the entries' texts.
void measure_memory(std::size_t entries) {
  Window window(0);
  malloc_trim(0);
  const Memory before = memory_now();
  bench::FillAddressList(window.form->cboAddress.list(), entries);
  pump();
  const Memory filled = memory_now();
  open_drop_down(window);
  const Memory opened = memory_now();
  const double text = static_cast<double>(bench::SampleTextBytes(entries));
  const double list = static_cast<double>(window.form->cboAddress.list().memory_used());
  const std::string count = std::to_string(entries);
  std::printf("memory_text_bytes_%s\t%.0f\tbytes\t1\n", count.c_str(), text);
  std::printf("memory_list_per_text_%s\t%.3f\tx\t1\n", count.c_str(), list / text);
  std::printf("memory_heap_growth_per_text_%s\t%.3f\tx\t1\n", count.c_str(),
              (filled.heap - before.heap) / text);
  std::printf("memory_pss_growth_per_text_%s\t%.3f\tx\t1\n", count.c_str(),
              (filled.pss - before.pss) / text);
  std::printf("memory_heap_growth_opened_per_text_%s\t%.3f\tx\t1\n", count.c_str(),
              (opened.heap - before.heap) / text);
  std::printf("memory_pss_growth_opened_per_text_%s\t%.3f\tx\t1\n", count.c_str(),
              (opened.pss - before.pss) / text);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
  Gtk::Main kit(argc, argv);
  try {
    for (const std::size_t entries : {10000u, 100000u}) {
      const std::string count = std::to_string(entries);
      time_key_release("key_release_no_match_" + count, entries, bench::kNoMatchText,
                       bench::kNoMatchText, samples);
      // Only the last entry begins with this: every entry is looked at, then the box filled.
      const std::string last = bench::SampleAddress(entries - 1);
      time_key_release("key_release_last_entry_" + count, entries, last.substr(0, last.size() - 5),
                       last, samples);
    }
    time_drop_down(10000, std::max(3, samples / 10), std::max(3, samples / 10));
    time_visit_recording(100000, samples);
    measure_memory(100000);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "gui_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
