// Random real input to the real program and its dialogs with every GTK critical fatal: a
// minute of clicks, keys and typed addresses of a local site, and the inputs such minutes
// found that once raised criticals or left the program deaf to input. Each run ends with a
// visit typed into the address box, a normal close and the history on disk.
// QUILLMERE_MONKEY_SEED=N repeats a random run; every failure names its seed.
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/control_table.h"
#include "gui_support.h"
#include "http_server.h"
#include "platform/key_file_settings_store.h"
#include "program_run.h"
#include "top_windows.h"
#include "x_input.h"

namespace {

using namespace std::chrono_literals;
using testing_support::HttpServer;
using testing_support::ProgramRun;
using testing_support::run_until;
using testing_support::ScreenRect;
using testing_support::WindowId;

constexpr auto kInputTime = 50s;
constexpr auto kPatience = 60s;  // for whatever a loaded machine may be slow to do
constexpr char kLastPath[] = "/last.htm";
constexpr char kLastTitle[] = "The last page";

// A moment for the program, the engine and the test's server to go on.
void pause_for(std::chrono::milliseconds time) { run_until([] { return false; }, time); }

// The time of day as GLib writes it before a message, so that a log of the input reads
// beside the program's own.
std::string time_of_day() {
  std::unique_ptr<GDateTime, decltype(&g_date_time_unref)> now(g_date_time_new_now_local(),
                                                                &g_date_time_unref);
  std::unique_ptr<char, decltype(&g_free)> text(g_date_time_format(now.get(), "%T.%f"),
                                                &g_free);
  return std::string(text.get()).substr(0, 12);
}

// Pages that link each other, with what a page may open besides: a download, script dialogs,
// a drop-down of the page's own, fields to type into and text to find.
void add_site(HttpServer& server) {
  const std::string style =
      "<style>a,button,select,input{display:block;margin:6px;font-size:20px;padding:8px}"
      "</style>";
  const std::string links =
      "<a href='/one.htm'>one</a><a href='/two.htm'>two</a><a href='/three.htm'>three</a>"
      "<a href='/file.bin'>a file</a>";
  server.add("/one.htm", {"<title>Page one</title>" + style + links +
                          "<input value='type here'><select><option>first<option>second"
                          "</select>"});
  server.add("/two.htm", {"<title>Page two</title>" + style + links +
                          "<button onclick='alert(\"hello\")'>alert</button>"
                          "<button onclick='confirm(\"sure?\")'>confirm</button>"
                          "<p>find me, find me again"});
  server.add("/three.htm", {"<title>Page three</title>" + style + links +
                            "<button onclick='prompt(\"name?\", \"x\")'>prompt</button>"
                            "<textarea>some text</textarea>"});
  server.add("/file.bin", {std::string(2000, 'z'),
                           "application/octet-stream",
                           200,
                           {{"Content-Disposition", "attachment; filename=\"file.bin\""}}});
  server.add(kLastPath, {std::string("<title>") + kLastTitle + "</title><p>the end"});
}

// The history entry that a visit to the server's path makes: its address without "http://".
std::string entry_of(const HttpServer& server, const std::string& path) {
  return server.url(path).substr(7);
}

// The path that a request for the address asks the server for: without query or fragment,
// its escapes decoded.
std::string path_of(const std::string& address) {
  const std::string path = address.substr(0, address.find_first_of("?#"));
  std::unique_ptr<char, decltype(&g_free)> decoded(g_uri_unescape_string(path.c_str(), nullptr),
                                                   &g_free);
  return decoded ? decoded.get() : path;
}

// A part of the main window, in the window's own pixels.
struct Target {
  std::string name;
  app::Rect rect;
};

// Every control, and the address box's arrow on its own. The site shortcut is left out: it
// would leave the machine.
const std::vector<Target>& main_window_targets() {
  static const std::vector<Target> targets = [] {
    auto origin_of = [](std::string_view container) {
      for (const auto& frame : app::kControls)
        if (frame.name == container) return app::pixels(frame);
      return app::Rect{0, 0, 0, 0};
    };
    std::vector<Target> found;
    for (const auto& spec : app::kControls) {
      if (spec.name == "cmdRUR") continue;
      const app::Rect at = app::pixels(spec);
      const app::Rect origin = origin_of(spec.container);
      found.push_back({std::string(spec.name),
                       {origin.left + at.left, origin.top + at.top, at.width, at.height}});
      if (spec.name == "cboAddress")
        found.push_back({"cboAddress arrow", {at.left + at.width - 20, at.top, 20, at.height}});
    }
    return found;
  }();
  return targets;
}

const Target& target_named(const std::string& name) {
  const std::vector<Target>& targets = main_window_targets();
  return *std::find_if(targets.begin(), targets.end(),
                       [&](const Target& target) { return target.name == name; });
}

// Real input as a user with a click-to-focus desktop gives it: a window clicked is raised and
// takes the keyboard, unless a menu or a drop-down is open. Each input is written to the log.
class User {
 public:
  User(const ProgramRun& run, WindowId main) : run_(run), main_(main) {}

  void click_control(const std::string& name, int button = 1, int count = 1) {
    const Target& target = target_named(name);
    click(main_, name, target.rect.left + target.rect.width / 2,
          target.rect.top + target.rect.height / 2, button, count);
  }

  // A click at (x, y) of the window.
  void click(WindowId window, const std::string& name, int x, int y, int button = 1,
             int count = 1) {
    if (!testing_support::is_popup(window) && !popup_open())
      testing_support::raise_and_focus(window);
    log_ << time_of_day() << " click " << button << 'x' << count << " at " << x << ',' << y
         << " of " << name << '\n';
    for (int i = 0; i < count; ++i) attempt([&] { testing_support::XClick(window, x, y, button); });
  }

  void press(const std::string& keys) {
    log_ << time_of_day() << " key " << keys << '\n';
    attempt([&] { testing_support::XKeys({keys}); });
  }

  void type(const std::string& text) {
    log_ << time_of_day() << " type " << text << '\n';
    attempt([&] { testing_support::XType(text); });
  }

  void note(const std::string& what) { log_ << time_of_day() << ' ' << what << '\n'; }

  // The close box, which a window manager gives each window but menus and drop-downs.
  void close(WindowId window) {
    log_ << time_of_day() << " close " << testing_support::title_of(window) << '\n';
    testing_support::close_window(window);
  }

  std::string log() const { return log_.str(); }

 private:
  // A window may go while it is clicked; the input then goes nowhere, as a user's would.
  template <typename Input>
  void attempt(Input input) {
    try {
      input();
    } catch (const std::runtime_error& failure) {
      log_ << "  (" << failure.what() << ")\n";
    }
  }

  bool popup_open() const {
    const std::vector<WindowId> windows = testing_support::windows_of(run_.pid());
    return std::any_of(windows.begin(), windows.end(), testing_support::is_popup);
  }

  const ProgramRun& run_;
  WindowId main_;
  std::ostringstream log_;
};

// Random input, most of it to a dialog while one is open, and half the clicks on the main
// window to the controls that open one.
class Monkey {
 public:
  Monkey(unsigned seed, ProgramRun& run, User& user, WindowId main,
         std::vector<std::string> words)
      : random_(seed), run_(run), user_(user), main_(main), words_(std::move(words)) {}

  void act() {
    // Now and then the program is slow to take its turn, as on a busy machine, and a few
    // inputs reach it at once.
    if (pick(20) == 0) {
      run_.send(SIGSTOP);
      user_.note("the program waits for its turn");
      for (std::size_t burst = 2 + pick(3); burst > 0; --burst) act_once();
      user_.note("the program goes on");
      run_.send(SIGCONT);
    } else {
      act_once();
    }
    // As between a user's actions.
    pause_for(std::chrono::milliseconds(10 + pick(120)));
  }

 private:
  void act_once() {
    const std::vector<WindowId> windows = testing_support::windows_of(run_.pid());
    const int choice = static_cast<int>(pick(100));
    if (choice < 35 && windows.size() > 1 && pick(10) < 7)
      click_anywhere(windows.back());
    else if (choice < 35)
      click_control();
    else if (choice < 45 && !windows.empty())
      click_anywhere(windows[pick(windows.size())]);
    else if (choice < 83)
      user_.press(keys()[pick(keys().size())]);
    else if (choice < 85 && windows.size() > 1 && windows.back() != main_ &&
             !testing_support::is_popup(windows.back()))
      user_.close(windows.back());
    else
      user_.type(words_[pick(words_.size())]);
  }

  static const std::vector<std::string>& keys() {
    static const std::vector<std::string> names = {
        "Tab",       "shift+Tab", "Return",    "KP_Enter", "Escape",   "space",
        "Up",        "Down",      "Left",      "Right",    "Home",     "End",
        "Page_Up",   "Page_Down", "BackSpace", "Delete",   "ctrl+a",   "ctrl+c",
        "ctrl+v",    "ctrl+f",    "ctrl+l",    "ctrl+h",   "F5",       "F6",
        "F10",       "alt+Left",  "alt+Right", "alt+Up",   "alt+Down", "shift+Down",
        "shift+F10", "Menu",      "alt+f",     "alt+l",    "alt+n",    "alt+w"};
    return names;
  }

  std::size_t pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

  void click_control() {
    static const std::vector<std::string> openers = {"cmdOpen", "cmdSave", "cmdFindTxt",
                                                     "cmdFindFiles", "cboAddress arrow"};
    const std::vector<Target>& targets = main_window_targets();
    const Target& target = pick(2) ? target_named(openers[pick(openers.size())])
                                   : targets[pick(targets.size())];
    click_in(main_, target.name, target.rect);
  }

  void click_anywhere(WindowId window) {
    const ScreenRect rect = testing_support::rect_of(window);
    click_in(window, testing_support::title_of(window), {0, 0, rect.width, rect.height});
  }

  // Mostly a click of the first button; now and then a double click or the third button.
  void click_in(WindowId window, const std::string& name, const app::Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    const int x = rect.left + static_cast<int>(pick(rect.width));
    const int y = rect.top + static_cast<int>(pick(rect.height));
    const std::size_t kind = pick(10);
    user_.click(window, name, x, y, kind == 0 ? 3 : 1, kind == 1 ? 2 : 1);
  }

  std::mt19937 random_;
  ProgramRun& run_;
  User& user_;
  WindowId main_;
  std::vector<std::string> words_;
};

// Closes what stands in the way of the main window as a user does: menus, drop-downs and
// the popovers inside windows (an entry's emoji chooser) with Escape, to each window in turn
// from the top, then the modal dialogs left with their close boxes. Modeless dialogs that
// Escape leaves alone stay open.
bool dismiss_dialogs(const ProgramRun& run, WindowId main) {
  const std::vector<WindowId> shown = testing_support::windows_of(run.pid());
  for (auto window = shown.rbegin(); window != shown.rend(); ++window) {
    if (!testing_support::is_popup(*window)) testing_support::raise_and_focus(*window);
    testing_support::XKeys({"Escape"});
    pause_for(200ms);
  }
  return run_until(
      [&] {
        std::vector<WindowId> in_the_way;
        for (const WindowId window : testing_support::windows_of(run.pid()))
          if (window != main &&
              (testing_support::is_popup(window) || testing_support::is_modal(window)))
            in_the_way.push_back(window);
        if (in_the_way.empty()) return true;
        if (testing_support::is_popup(in_the_way.back()))
          testing_support::XKeys({"Escape"});
        else
          testing_support::close_window(in_the_way.back());
        pause_for(300ms);
        return false;
      },
      kPatience);
}

// The history as stored, entry 0 first; a failure of the test when it is no valid store.
std::vector<std::string> stored_entries(const ProgramRun& run) {
  const std::string text = testing_support::read_file(run.settings_file());
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
  EXPECT_TRUE(g_utf8_validate_len(text.data(), text.size(), nullptr) &&
              g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE,
                                        nullptr))
      << text;
  platform::KeyFileSettingsStore store(run.config_folder());
  const std::string count = store.GetSetting("Quillmere", "Settings", "MRUcount", "");
  std::vector<std::string> entries;
  if (count.size() < 2 || count[0] != ' ' ||
      count.find_first_not_of("0123456789", 1) != std::string::npos) {
    ADD_FAILURE() << "MRUcount is \"" << count << "\"\n" << text;
    return entries;
  }
  const int stored = std::stoi(count);
  EXPECT_LE(stored, 100) << text;
  for (int j = 0; j < stored; ++j) {
    entries.push_back(store.GetSetting("Quillmere", "Settings", "MRU  " + std::to_string(j), ""));
    EXPECT_FALSE(entries.back().empty()) << "MRU  " << j << '\n' << text;
  }
  return entries;
}

// The real program with a history of several entries and a site to visit, under real input.
class ProgramUnderInput : public ::testing::Test {
 protected:
  void SetUp() override {
    add_site(server);
    run.set_environment("G_DEBUG", "fatal-criticals");
    give_desktop_a_quiet_launcher();
    fill_home();
    write_history();
    run.start();
    ASSERT_TRUE(testing_support::screen_centre_shows(testing_support::kStartPageColour, kPatience))
        << run.stderr_text();
    const std::vector<WindowId> shown = testing_support::windows_of(run.pid());
    ASSERT_EQ(shown.size(), 1u);
    main = shown[0];
    user = std::make_unique<User>(run, main);
  }

  // Goes to the last page, closes the window with its close box and checks the history that
  // the program left on disk.
  void visit_last_page_and_close() {
    ASSERT_FALSE(run.wait_for_exit(0ms)) << "The program ended during the input.\n" << failure();
    try {
      ASSERT_TRUE(visit_last_page()) << failure();
      ASSERT_TRUE(dismiss_dialogs(run, main)) << failure();
    } catch (const std::runtime_error& error) {
      FAIL() << error.what() << '\n' << failure();
    }
    testing_support::close_window(main);
    ASSERT_EQ(run.wait_for_exit(kPatience), 0) << failure();
    check_history();
  }

  std::string failure() const { return user->log() + run.stderr_text(); }

  HttpServer server;
  ProgramRun run;
  WindowId main = 0;
  std::unique_ptr<User> user;

 private:
  // A desktop whose default applications, asked to open a result of Find Files, only note it.
  void give_desktop_a_quiet_launcher() {
    const std::string launcher = run.folder("launcher");
    testing_support::write_file(launcher, "#!/bin/sh\necho \"$@\" >> '" + launcher + ".log'\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    run.set_environment("GIO_LAUNCH_DESKTOP", launcher);
  }

  // Something for Find Files to find.
  void fill_home() {
    const std::string home = run.folder("home");
    std::filesystem::create_directories(home + "/pages/old");
    testing_support::write_file(home + "/pages/index.htm", "<p>index");
    testing_support::write_file(home + "/pages/old/notes.txt", "notes");
    testing_support::write_file(home + "/readme.txt", "readme");
  }

  void write_history() {
    stored_before_ = {entry_of(server, "/one.htm"), entry_of(server, "/two.htm"),
                      entry_of(server, "/three.htm"), "example.invalid/"};
    std::string settings =
        "[Settings]\nMRUcount=\\s" + std::to_string(stored_before_.size()) + "\n";
    for (std::size_t j = 0; j < stored_before_.size(); ++j)
      settings += "MRU  " + std::to_string(j) + "=" + stored_before_[j] + "\n";
    std::filesystem::create_directories(run.config_folder() + "/Quillmere");
    testing_support::write_file(run.settings_file(), settings);
  }

  // By the address box, as a user would, with the dialogs still open dragged aside; done
  // once the window's caption shows the page.
  bool visit_last_page() {
    const Target& box = target_named("cboAddress");
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!dismiss_dialogs(run, main)) return false;
      const ScreenRect below = testing_support::rect_of(main);
      for (const WindowId window : testing_support::windows_of(run.pid()))
        if (window != main) testing_support::move_window(window, 0, below.y + below.height);
      // Three clicks select the whole text, which the address typed then replaces; a key
      // would not do, since each key's release completes the text from the history.
      user->click(main, box.name, box.rect.left + 40, box.rect.top + box.rect.height / 2, 1, 3);
      user->type(server.url(kLastPath));
      user->press("Return");
      if (run_until([&] { return testing_support::title_of(main) == kLastTitle; }, kPatience / 3))
        return true;
    }
    return false;
  }

  void check_history() {
    const std::vector<std::string> stored = stored_entries(run);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.front(), entry_of(server, kLastPath));
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()).size(), stored.size())
        << testing::PrintToString(stored);
    std::vector<std::string> kept = stored_before_;
    kept.push_back(run.start_page());
    if (stored.size() < 100) {
      for (const std::string& entry : kept) EXPECT_THAT(stored, ::testing::Contains(entry));
    }
    // Every page of the server that came into the history was asked for.
    const std::string site = entry_of(server, "");
    const std::set<std::string> asked(server.requests().begin(), server.requests().end());
    for (const std::string& entry : stored)
      if (entry.starts_with(site) && std::count(kept.begin(), kept.end(), entry) == 0) {
        EXPECT_TRUE(asked.count(path_of(entry.substr(site.size())))) << entry;
      }
  }

  std::vector<std::string> stored_before_;
};

unsigned seed_of_run() {
  if (const char* given = std::getenv("QUILLMERE_MONKEY_SEED")) return std::stoul(given);
  return static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
}

class RandomInput : public ProgramUnderInput {
 protected:
  // Random input goes where no test leads, into GTK's own leaks in its file dialogs among
  // others, which a leak report names no function of; the program's own leaks are looked
  // for along the paths the other tests take. Memory errors still end the run.
  void SetUp() override {
    const char* options = std::getenv("ASAN_OPTIONS");
    run.set_environment("ASAN_OPTIONS", std::string(options ? options : "") + ":detect_leaks=0");
    ProgramUnderInput::SetUp();
  }
};

TEST_F(RandomInput, AMinuteOfItRaisesNoCriticalAndTheHistoryOutlivesIt) {
  const unsigned seed = seed_of_run();
  SCOPED_TRACE("QUILLMERE_MONKEY_SEED=" + std::to_string(seed));
  Monkey monkey(seed, run, *user, main,
                {server.url("/one.htm"), server.url("/two.htm"), entry_of(server, "/three.htm"),
                 server.url("/file.bin"), server.url("/missing.htm"), "about:<b>hi</b>", "abc",
                 "*.htm", "*.txt", run.folder("home") + "/", "~/pages/", "/nowhere/x", "a"});
  const auto end_of_input = std::chrono::steady_clock::now() + kInputTime;
  while (std::chrono::steady_clock::now() < end_of_input && !run.wait_for_exit(0ms))
    monkey.act();
  visit_last_page_and_close();
}

// An input that random runs found, as a list of steps.
struct Step {
  // KeysAtOnce: keys whose presses and releases all wait for the program, as they do while a
  // busy machine has not given it its turn: they are sent while it is stopped.
  enum Kind { Control, Shown, ClickIn, Keys, KeysAtOnce, Text, Close } kind;
  std::string what;  // a control, a window's title, keys or text
  int x = 0, y = 0;  // where in the window ClickIn clicks
};

struct Finding {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const Finding& finding, std::ostream* out) { *out << finding.name; }

const std::string kOpen = "Open Local Web Page";
const std::string kSave = "Save Web Page";
const std::string kFindFiles = "Find Files or Folders";

const Finding kFindings[] = {
    // The dialog opens on its recent files, where the location entry is not yet on the screen.
    {"CtrlLInTheOpenDialog",
     {{Step::Control, "cmdOpen"}, {Step::Shown, kOpen}, {Step::KeysAtOnce, "ctrl+l"}}},
    {"AFolderThatDoesNotExistTypedIntoTheOpenDialog",
     {{Step::Control, "cmdOpen"},
      {Step::Shown, kOpen},
      {Step::Keys, "ctrl+l"},
      {Step::Text, "/nowhere/abc"},
      {Step::Text, "http://127.0.0.1:1/abc"}}},
    // Typed into the results list, "s" opens its search; the last item of its entry's context
    // menu was Insert Emoji, whose chooser went with the search at the click elsewhere but
    // kept all input of the program.
    {"TheLastItemOfTheFindFilesResultsSearchMenuThenAClickElsewhere",
     {{Step::Control, "cmdFindFiles"},
      {Step::Shown, kFindFiles},
      {Step::ClickIn, kFindFiles, 300, 250},
      {Step::Text, "s"},
      {Step::Keys, "Menu"},
      {Step::Keys, "Up"},
      {Step::Keys, "Return"},
      {Step::ClickIn, kFindFiles, 300, 30}}},
    // The name field has the focus; its menu's last item was Insert Emoji, whose chooser,
    // taken apart with the dialog before it had filled itself, raised a critical.
    {"TheLastItemOfTheSaveDialogsNameMenuThenItsCloseBox",
     {{Step::Control, "cmdSave"},
      {Step::Shown, kSave},
      {Step::Keys, "Menu"},
      {Step::Keys, "Up"},
      {Step::Keys, "Return"},
      {Step::Close, kSave}}},
};

class Findings : public ProgramUnderInput, public ::testing::WithParamInterface<Finding> {
 protected:
  // The program's window of that title, once it is shown; 0 if it is not within kPatience.
  WindowId window_titled(const std::string& title) {
    WindowId found = 0;
    run_until(
        [&] {
          for (const WindowId window : testing_support::windows_of(run.pid()))
            if (testing_support::title_of(window) == title) found = window;
          return found != 0;
        },
        kPatience);
    return found;
  }
};

TEST_P(Findings, RaiseNoCriticalAndLeaveTheProgramTakingInput) {
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::Control:
        user->click_control(step.what);
        break;
      case Step::Shown:
        ASSERT_NE(window_titled(step.what), 0u) << failure();
        break;
      case Step::ClickIn:
        user->click(window_titled(step.what), step.what, step.x, step.y);
        break;
      case Step::Keys:
        user->press(step.what);
        break;
      case Step::KeysAtOnce:
        run.send(SIGSTOP);
        user->note("the program waits for its turn");
        user->press(step.what);
        run.send(SIGCONT);
        break;
      case Step::Text:
        user->type(step.what);
        break;
      case Step::Close:
        user->close(window_titled(step.what));
        break;
    }
    pause_for(300ms);
  }
  visit_last_page_and_close();
}

INSTANTIATE_TEST_SUITE_P(Inputs, Findings, ::testing::ValuesIn(kFindings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
