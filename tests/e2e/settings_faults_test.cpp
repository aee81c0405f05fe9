// The settings file under faults, with the real program: damaged files, what is no regular
// file, a linked file, a folder that may not be written, a run that is killed, and two
// copies of the program sharing one file.
#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "history/address_list.h"
#include "history/history_store.h"
#include "platform/key_file_settings_store.h"
#include "program_run.h"
#include "top_windows.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::screen_centre_shows;
using testing_support::wait_until;
using History = std::vector<std::string>;

// The history the next start would load from config_folder.
History stored_history(const std::string& config_folder) {
  platform::KeyFileSettingsStore store(config_folder);
  history::AddressList list;
  bool updating = true;
  history::LoadHistory(store, list, updating);
  History entries;
  for (std::size_t i = 0; i < list.size(); ++i) entries.emplace_back(list.text(i));
  return entries;
}

// Whether the file is UTF-8 that a key file parser reads without complaint.
bool is_clean_key_file(const std::string& path) {
  const std::string text = read_file(path);
  std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
  return g_utf8_validate_len(text.data(), text.size(), nullptr) &&
         g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr);
}

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

void write_settings(const ProgramRun& run, const std::string& content) {
  std::filesystem::create_directories(run.config_folder() + "/Quillmere");
  testing_support::write_file(run.settings_file(), content);
}

std::string settings_folder(const ProgramRun& run) { return run.config_folder() + "/Quillmere"; }

// Starts run and waits until its start page is shown, and so recorded in its history.
void start_and_show(ProgramRun& run) {
  run.start();
  ASSERT_TRUE(screen_centre_shows(testing_support::kStartPageColour)) << run.stderr_text();
}

// Runs xdotool with arguments; whether it did what they say.
bool xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Types address into the address box as a user does (three clicks select what it shows),
// presses Enter and waits until the page is shown by its title, and so recorded. Each
// step is a run of its own: within one, xdotool sends the keys to the window the pointer
// was moved over as events of its own making, which GTK passes over.
void visit(testing_support::WindowId window, const std::string& address, const std::string& title) {
  // The address box's middle, from the window's layout.
  ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(window), "344", "170"}));
  ASSERT_TRUE(xdotool({"click", "--repeat", "3", "--delay", "100", "1"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "10", address}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  EXPECT_TRUE(wait_until([&] { return testing_support::title_of(window) == title; }))
      << "the window shows " << testing_support::title_of(window);
}

// Closes run as the session's end does, waits for the box titled "Quillmere" that reports
// the failed save, closes it, and waits for the program to end.
void close_past_the_report(ProgramRun& run) {
  const auto main_windows = testing_support::windows_of(run.pid());
  ASSERT_EQ(main_windows.size(), 1u);
  run.send(SIGTERM);
  testing_support::WindowId report = 0;
  ASSERT_TRUE(wait_until([&] {
    for (const auto window : testing_support::windows_of(run.pid()))
      if (window != main_windows[0] && testing_support::title_of(window) == "Quillmere")
        report = window;
    return report != 0;
  })) << "no box reported the failed save";
  testing_support::close_window(report);
  EXPECT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

std::string junk() {
  std::string bytes;
  for (int i = 0; i < 512; ++i) bytes += static_cast<char>((i * 151 + 7) % 256);
  return bytes;
}

struct DamagedFile {
  const char* name;
  std::string content;
  History loaded;  // what the program finds in it
  bool kept_aside;
};

const DamagedFile kDamagedFiles[] = {
    {"BinaryJunk", junk(), {}, true},
    {"LineCutInAKey", "[Settings]\nMRUcount=\\s2\nMRU  0=b\nMRU  1", {"b"}, true},
    {"ByteOrderMarkAndABadLine",
     "\xEF\xBB\xBF[Settings]\nMRUcount=\\s3\nMRU  0=c\nthis line is damaged\nMRU  1=b\nMRU  2=a\n",
     {"c", "b", "a"},
     true},
    {"NoGroupHeader", "MRUcount=\\s1\nMRU  0=under no group\n", {}, true},
    {"LineCutInAValue", "[Settings]\nMRUcount=\\s2\nMRU  0=b\nMRU  1=a.exa", {"b", "a.exa"}, false},
    {"CountOf1e300", "[Settings]\nMRUcount=1e300\nMRU  0=b\nMRU  1=a\n", {"b", "a"}, false},
    {"CountTextOf100000Characters",
     "[Settings]\nMRUcount=" + std::string(100000, '9') + "\nMRU  0=b\nMRU  1=a\n",
     {"b", "a"},
     false},
    {"NotUtf8", "[Settings]\nMRUcount=\\s2\nMRU  0=caf\xe9\nMRU  1=a\n", {"caf\uFFFD", "a"}, true},
};

void PrintTo(const DamagedFile& damaged, std::ostream* out) { *out << damaged.name; }

class DamagedSettings : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedSettings, StartUpIsNormalNothingIsLostAndTheNextCloseWritesACleanFile) {
  const DamagedFile& damaged = GetParam();
  ProgramRun run;
  write_settings(run, damaged.content);
  start_and_show(run);
  run.send(SIGTERM);
  ASSERT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();

  EXPECT_TRUE(is_clean_key_file(run.settings_file())) << read_file(run.settings_file());
  History expected = damaged.loaded;
  expected.push_back(run.start_page());
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(stored_history(run.config_folder()), expected);
  if (damaged.kept_aside) {
    EXPECT_EQ(names_in(settings_folder(run)),
              (std::set<std::string>{"settings.ini", "settings.ini.damaged"}));
    EXPECT_EQ(read_file(run.settings_file() + ".damaged"), damaged.content);
  } else {
    EXPECT_EQ(names_in(settings_folder(run)), std::set<std::string>{"settings.ini"});
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFaults, AFolderThatCannotBeWrittenIsReportedAndTheOldFileLeftAsItWas) {
  ProgramRun run;
  run.as_ordinary_user();
  const std::string old = "[Settings]\nMRUcount=\\s1\nMRU  0=kept\n";
  write_settings(run, old);
  ASSERT_EQ(chmod(settings_folder(run).c_str(), 0555), 0);
  start_and_show(run);
  close_past_the_report(run);
  EXPECT_EQ(read_file(run.settings_file()), old);
  EXPECT_EQ(names_in(settings_folder(run)), std::set<std::string>{"settings.ini"});
}

TEST(SettingsFaults, ADamagedFileNeverReplacesOneKeptAsideBefore) {
  ProgramRun first;
  const std::string damaged[] = {"[Settings]\nMRU  0=first\nnot a key\n",
                                 "[Settings]\nMRU  0=second\nnot a key either\n"};
  for (const std::string& content : damaged) {
    ProgramRun run;
    run.share_settings_with(first);
    write_settings(run, content);
    start_and_show(run);
    run.send(SIGTERM);
    ASSERT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();
  }
  EXPECT_EQ(names_in(settings_folder(first)),
            (std::set<std::string>{"settings.ini", "settings.ini.damaged", "settings.ini.damaged.1"}));
  EXPECT_EQ(read_file(first.settings_file() + ".damaged"), damaged[0]);
  EXPECT_EQ(read_file(first.settings_file() + ".damaged.1"), damaged[1]);
}

struct NotAFile {
  const char* name;
  std::function<int(const std::string&)> make;
  mode_t type;
  const char* kind;
};

void PrintTo(const NotAFile& thing, std::ostream* out) { *out << thing.name; }

class NoSettingsFile : public ::testing::TestWithParam<NotAFile> {};

TEST_P(NoSettingsFile, StartsAtOnceWithNoHistorySaysSoOnceAndReportsTheSaveThatCannotReplaceIt) {
  const NotAFile& thing = GetParam();
  ProgramRun run;
  std::filesystem::create_directories(settings_folder(run));
  ASSERT_EQ(thing.make(run.settings_file()), 0);
  // Opening a named pipe to read it waits for a writer: the page would never show.
  start_and_show(run);
  close_past_the_report(run);

  EXPECT_EQ(occurrences(run.stderr_text(), run.settings_file() + " is " + thing.kind +
                                               ", not a regular file: nothing is read from it"),
            1u)
      << run.stderr_text();
  struct stat st {};
  ASSERT_EQ(lstat(run.settings_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & S_IFMT, thing.type);
  EXPECT_EQ(names_in(settings_folder(run)), std::set<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Things, NoSettingsFile,
    ::testing::Values(
        NotAFile{"NamedPipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600); },
                 S_IFIFO, "a named pipe"},
        NotAFile{"Folder", [](const std::string& path) { return mkdir(path.c_str(), 0700); },
                 S_IFDIR, "a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFaults, ALinkedFileStaysALinkAndItsTargetIsReplacedInItsOwnFolder) {
  ProgramRun run;
  const std::string dotfiles = run.folder("dotfiles"), link = "../../dotfiles/settings.ini";
  std::filesystem::create_directories(dotfiles);
  std::filesystem::create_directories(settings_folder(run));
  testing_support::write_file(dotfiles + "/settings.ini", "[Settings]\nMRUcount=\\s1\nMRU  0=kept\n");
  ASSERT_EQ(symlink(link.c_str(), run.settings_file().c_str()), 0);
  struct stat before {};
  ASSERT_EQ(stat((dotfiles + "/settings.ini").c_str(), &before), 0);
  start_and_show(run);
  run.send(SIGTERM);
  ASSERT_EQ(run.wait_for_exit(20s), 0) << run.stderr_text();

  std::error_code error;
  EXPECT_EQ(std::filesystem::read_symlink(run.settings_file(), error).string(), link);
  EXPECT_EQ(stored_history(run.config_folder()), (History{run.start_page(), "kept"}));
  struct stat after {};
  ASSERT_EQ(stat((dotfiles + "/settings.ini").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "written over in place, not replaced whole";
  // Nothing was left in either folder, a temporary file included.
  EXPECT_EQ(names_in(dotfiles), std::set<std::string>{"settings.ini"});
  EXPECT_EQ(names_in(settings_folder(run)), std::set<std::string>{"settings.ini"});
}

TEST(SettingsFaults, ARunKilledKeepsTheVisitsItRecorded) {
  ProgramRun run;
  const std::string page_a = run.folder("visit-a.htm"), page_b = run.folder("visit-b.htm");
  testing_support::write_file(page_a, "<title>Page A</title><p>a");
  testing_support::write_file(page_b, "<title>Page B</title><p>b");
  start_and_show(run);
  const auto windows = testing_support::windows_of(run.pid());
  ASSERT_EQ(windows.size(), 1u);
  visit(windows[0], page_a, "Page A");
  visit(windows[0], page_b, "Page B");
  const History visited = {page_b, page_a, run.start_page()};
  ASSERT_TRUE(wait_until([&] { return stored_history(run.config_folder()) == visited; }))
      << testing::PrintToString(stored_history(run.config_folder()));

  run.send(SIGKILL);
  ASSERT_EQ(run.wait_for_exit(20s), 128 + SIGKILL);
  EXPECT_EQ(stored_history(run.config_folder()), visited);
  EXPECT_EQ(names_in(settings_folder(run)), std::set<std::string>{"settings.ini"});
}

struct Closing {
  const char* name;
  int last;  // the copy closed last: 0 or 1, or -1 when both close at once
};

void PrintTo(const Closing& closing, std::ostream* out) { *out << closing.name; }

class TwoCopies : public ::testing::TestWithParam<Closing> {};

TEST_P(TwoCopies, BothKeepTheirVisitsAndTheFileIsNeverTorn) {
  ProgramRun copies[2];
  copies[1].share_settings_with(copies[0]);
  write_settings(copies[0], "[Settings]\nMRUcount=\\s1\nMRU  0=both\n");
  start_and_show(copies[0]);
  // Out of the middle of the screen, where the second copy's page is to be seen.
  const auto windows = testing_support::windows_of(copies[0].pid());
  ASSERT_EQ(windows.size(), 1u);
  testing_support::move_window(windows[0], 0, 0);
  ASSERT_FALSE(screen_centre_shows(testing_support::kStartPageColour, 0ms));
  start_and_show(copies[1]);

  const int last = GetParam().last;
  if (last < 0) {
    for (auto& copy : copies) copy.send(SIGTERM);
  } else {
    copies[1 - last].send(SIGTERM);
    ASSERT_EQ(copies[1 - last].wait_for_exit(20s), 0) << copies[1 - last].stderr_text();
    copies[last].send(SIGTERM);
  }
  for (auto& copy : copies) ASSERT_EQ(copy.wait_for_exit(20s), 0) << copy.stderr_text();

  EXPECT_TRUE(is_clean_key_file(copies[0].settings_file()));
  EXPECT_EQ(names_in(settings_folder(copies[0])), std::set<std::string>{"settings.ini"});
  const History stored = stored_history(copies[0].config_folder());
  EXPECT_EQ(std::multiset<std::string>(stored.begin(), stored.end()),
            (std::multiset<std::string>{copies[0].start_page(), copies[1].start_page(), "both"}));
  // The copy closed last put its own list first, its latest visit at the top.
  if (last >= 0 && !stored.empty()) {
    EXPECT_EQ(stored[0], copies[last].start_page());
  }
}

INSTANTIATE_TEST_SUITE_P(Closing, TwoCopies,
                         ::testing::Values(Closing{"FirstClosedLast", 0},
                                           Closing{"SecondClosedLast", 1},
                                           Closing{"BothAtOnce", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
