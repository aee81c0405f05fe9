/*
 * Drives a settings store over real files: settings.ini in a Quillmere folder below the config
 * folder the store is given. Most tests plant a file or start without one, save through a store,
 * commit, and then open a new store on the same folder, so that what is checked came from the disk
 * and not from memory. Others look at the folder itself, for file modes, links and the copies kept
 * aside as damaged. Steps that need another user, a file size limit or a timeout run in a forked
 * child, so the change ends with it and only an exit status comes back.
 */
#include "platform/key_file_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

using platform::KeyFileSettingsStore;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// kSection is also written out as [Settings] in the files planted below, so a new name here needs
// their text changed too.
const std::string kApp = "Quillmere", kSection = "Settings";

// The bare names of all entries in a folder, hidden ones included. A set makes comparisons
// independent of the order the folder is listed in, and comparing it whole also shows a temporary
// file that a save left behind.
std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

// Runs step in a child process, as an ordinary user when the test runs as root (who may
// write anywhere); the child's exit status, 0 when step returned true.
int in_child(const std::function<bool()>& step, bool as_ordinary_user) {
  // The child works on a copy of the test's memory: what step assigns to captured variables, or
  // reports through EXPECT, does not reach the parent. Only files and the exit status do.
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, because a process that has given up root may no longer change its
    // group. Status 3 tells a failed switch of user from a step that returned false, which gives
    // 1.
    if (as_ordinary_user && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    // _exit skips the exit handlers and does not flush output buffers copied from the parent,
    // which would otherwise be printed twice.
    _exit(step() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal must not look like success, so it gets 128 plus the signal's number,
  // as in a shell: SIGALRM, 14, gives 142.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether a commit failed with a SettingsError that names the settings file.
bool commit_fails(KeyFileSettingsStore& store, const std::string& path) {
  // A commit that goes through ends in false, and so does a SettingsError without the path. An
  // exception of another type is not caught here.
  try {
    store.Commit();
  } catch (const platform::SettingsError& failure) {
    return std::string(failure.what()).find(path) != std::string::npos;
  }
  return false;
}

// GoogleTest builds a new fixture for each test, so each starts with its own empty config folder;
// settings.ini is there only once write_settings or a commit has made it.
class KeyFileSettingsStoreTest : public ::testing::Test {
 protected:
  std::string settings_folder() const { return config / "Quillmere"; }
  std::string settings_file() const { return settings_folder() + "/settings.ini"; }
  // create_directories accepts a folder that already exists, so a test may call this again to put
  // new content where a commit has stored its file.
  void write_settings(const std::string& content) {
    std::filesystem::create_directories(settings_folder());
    write_file(settings_file(), content);
  }
  TempDir config;
};

// The values are chosen to collide with the syntax of a key file: blanks at either end, line ends,
// equals signs, brackets, # and backslashes. Each is read from the store that took it, before the
// commit, and then from a second store that can know it only from the file.
TEST_F(KeyFileSettingsStoreTest, ValuesComeBackAsTheyWereSaved) {
  const struct {
    std::string key, value;
  } cases[] = {
      {"MRUcount", " 3"},
      {"MRU  0", "  leading blanks"},
      {"MRU  1", "trailing blanks  "},
      {"MRU  2", "   "},
      {"MRU  3", "two\nlines"},
      {"MRU  4", "crlf\r\nand\rcr"},
      {"MRU  5", "a=b [Settings] #not a comment"},
      {"MRU  6", "[Other]"},
      {"MRU  7", "# like a comment"},
      {"MRU  8", "C:\\temp\\new \\s\\n"},
      {"MRU  9", "\ttab\t"},
      {"MRU  10", ""},
      {"MRU  11", "Straße Ωμέγα ı"},
      {"MRU 0", "one blank is another key"},
  };
  {
    KeyFileSettingsStore store(config.path());
    for (const auto& c : cases) store.SaveSetting(kApp, kSection, c.key, c.value);
    // No case has "?" as its value, so a lost entry cannot pass for a stored one, not even MRU
    // 10, whose value is empty.
    for (const auto& c : cases) EXPECT_EQ(store.GetSetting(kApp, kSection, c.key, "?"), c.value);
    store.Commit();
  }
  KeyFileSettingsStore reread(config.path());
  for (const auto& c : cases)
    EXPECT_EQ(reread.GetSetting(kApp, kSection, c.key, "?"), c.value) << c.key;
  // Each of these lookups changes one part of a stored address, first the key, then the section,
  // then the app, and must fall back to the default.
  EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  12", "missing"), "missing");
  EXPECT_EQ(reread.GetSetting(kApp, "Other", "MRU  0", "missing"), "missing");
  EXPECT_EQ(reread.GetSetting("Other", kSection, "MRU  0", "missing"), "missing");
}

// The planted file holds a comment, a key with a language tag and a second group, none of which
// the store is asked to change. Saving one new key must carry them all over.
TEST_F(KeyFileSettingsStoreTest, SavedFileIsPrivateAndHoldsOnlyWhatItHeld) {
  write_settings(
      "# kept\n[Settings]\nMRU  0=old\nMRU  1=C:\\x\\y\nName[de]=Adresse\n[Window]\nLeft=3\n");
  {
    KeyFileSettingsStore store(config.path());
    store.SaveSetting(kApp, kSection, "MRUcount", " 1");
    store.Commit();
  }
  struct stat st {};
  ASSERT_EQ(stat(settings_file().c_str(), &st), 0);
  // The mask drops the file type and leaves the permission bits: 0600 lets the owner read and
  // write and gives nobody else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The file was sound, so there must be no damaged copy beside it, nor a temporary file from the
  // save.
  EXPECT_EQ(names_in(settings_folder()), std::set<std::string>{"settings.ini"});
  const std::string saved = read_file(settings_file());
  EXPECT_NE(saved.find("# kept"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Name[de]=Adresse"), std::string::npos) << saved;
  KeyFileSettingsStore reread(config.path());
  EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  0", ""), "old");
  // Written by hand with backslashes that escape nothing: read as it stands.
  EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  1", ""), "C:\\x\\y");
  EXPECT_EQ(reread.GetSetting(kApp, "Window", "Left", ""), "3");
  EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRUcount", ""), " 1");
}

// A carriage return inside a value belongs to it, while those at the end of the line do not:
// "Left=3\rx" followed by "\r\r\n" reads as "3\rx". The planted file and the one rewritten by the
// commit must both give that value.
TEST_F(KeyFileSettingsStoreTest, CarriageReturnsEndingALineReadTheSameBeforeAndAfterASave) {
  // The first and last endings have no line feed, so with them the file stops without finishing
  // its last line.
  for (const char* line_end : {"\r", "\r\r\n", "\r\r\r"}) {
    // PrintToString writes the carriage returns as escapes, which keeps a failure message
    // readable.
    SCOPED_TRACE(testing::PrintToString(line_end));
    write_settings(std::string("[Settings]\r\nMRU  0=a\r\n[Window]\nLeft=3\rx") + line_end);
    {
      KeyFileSettingsStore store(config.path());
      EXPECT_EQ(store.GetSetting(kApp, "Window", "Left", ""), "3\rx");
      store.SaveSetting(kApp, kSection, "MRUcount", " 1");
      store.Commit();
    }
    KeyFileSettingsStore reread(config.path());
    EXPECT_EQ(reread.GetSetting(kApp, "Window", "Left", ""), "3\rx");
    EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  0", ""), "a");
  }
}

// A lone byte E9 starts a UTF-8 sequence that is never completed. It is stored as the replacement
// character U+FFFD, the bytes EF BF BD, and the text before it stays.
TEST_F(KeyFileSettingsStoreTest, ValueThatIsNotUtf8IsRepairedWhenSaved) {
  {
    KeyFileSettingsStore store(config.path());
    store.SaveSetting(kApp, kSection, "MRU  0", "caf\xe9");
    store.Commit();
  }
  KeyFileSettingsStore reread(config.path());
  EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  0", ""), "caf\xef\xbf\xbd");
  // The file itself is sound, so nothing was kept aside as damaged.
  reread.SaveSetting(kApp, kSection, "MRUcount", " 1");
  reread.Commit();
  EXPECT_EQ(names_in(settings_folder()), std::set<std::string>{"settings.ini"});
}

// Neither "new" nor "config" below it exists, so the commit has to make the whole chain of
// folders. The mode is checked on the innermost one: 0700 lets only its owner list or enter it.
TEST_F(KeyFileSettingsStoreTest, NewFolderIsMadeForTheUserAlone) {
  KeyFileSettingsStore store(config / "new/config");
  store.SaveSetting(kApp, kSection, "MRUcount", " 0");
  store.Commit();
  struct stat st {};
  ASSERT_EQ(stat((config / "new/config/Quillmere").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Three stores work on each damaged file: two that read it before anything is saved, and one
// opened after both have committed. All three must find the same readable values, and the original
// must stay byte for byte in settings.ini.damaged.
TEST_F(KeyFileSettingsStoreTest, DamagedFileIsKeptAsideWithNothingLostButTheDamage) {
  using Values = std::map<std::string, std::string>;  // in the Settings group
  // The cases show how far damage reaches. A bad byte costs only itself and becomes U+FFFD, and a
  // bad line is dropped alone. A broken header also takes the lines below it, up to the next sound
  // header: MRU  1 goes, MRU  0 before it and MRU  2 after it stay.
  const struct {
    const char* name;
    // A std::string can hold the zero byte of the NUL case. That case gives its length by hand: 11
    // bytes for the header line and 11 for the entry with its zero byte and line end, 22 in all.
    std::string content;
    Values readable;
  } cases[] = {
      {"not a key file", "MRU  0=before any section\n[Settings\nMRU  1=under a broken header\n",
       {}},
      {"not UTF-8", "[Settings]\nMRU  0=caf\xe9 \xff!\nMRU  1=kept\n",
       {{"MRU  0", "caf\xef\xbf\xbd \xef\xbf\xbd!"}, {"MRU  1", "kept"}}},
      {"a NUL byte", std::string("[Settings]\nMRU  0=a\0b\n", 22),
       {{"MRU  0", "a\xef\xbf\xbd"
                   "b"}}},
      {"a byte-order mark", "\xEF\xBB\xBF[Settings]\nMRU  0=a\nMRU  1=b\n",
       {{"MRU  0", "a"}, {"MRU  1", "b"}}},
      {"one bad line", "[Settings]\nMRU  0=a\nnot a key at all\nMRU  1=b\n",
       {{"MRU  0", "a"}, {"MRU  1", "b"}}},
      {"a bad key name", "[Settings]\nMRU  0=a\nMRU [1=b\nMRU  2=c\n",
       {{"MRU  0", "a"}, {"MRU  2", "c"}}},
      {"a line cut in a key", "[Settings]\nMRUcount=\\s2\nMRU  0=b\nMRU  1",
       {{"MRUcount", " 2"}, {"MRU  0", "b"}}},
      {"no group header", "MRU  0=a\n# a comment\n[Settings]\nMRU  1=b\n", {{"MRU  1", "b"}}},
      {"a broken header between sound ones",
       "[Settings]\nMRU  0=a\n[Sett[ings]\nMRU  1=lost\n[Settings]\nMRU  2=c\n",
       {{"MRU  0", "a"}, {"MRU  2", "c"}}},
      // The parser refuses an encoding other than UTF-8 in the first group only.
      {"an encoding the parser refuses", "[Settings]\nEncoding=abc\nMRU  0=a\n",
       {{"MRU  0", "a"}}},
      {"an encoding outside the first group", "[Other]\n[Settings]\nEncoding=abc\nbad\nMRU  0=a\n",
       {{"Encoding", "abc"}, {"MRU  0", "a"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs an empty folder, since a copy kept aside by the case before would change the
    // name the next copy gets.
    TempDir fresh;
    std::filesystem::create_directories(fresh / "Quillmere");
    write_file(fresh / "Quillmere/settings.ini", c.content);
    const auto read_back = [&](KeyFileSettingsStore& store) {
      Values values;
      for (const char* key : {"MRUcount", "MRU  0", "MRU  1", "MRU  2", "Encoding"}) {
        // The default begins with a control character that no planted value holds, so a missing
        // key stays out of the map, while a key with an empty value would be entered.
        const std::string value = store.GetSetting(kApp, kSection, key, "\x01missing");
        if (value != "\x01missing") values[key] = value;
      }
      return values;
    };
    KeyFileSettingsStore store(fresh.path());
    EXPECT_EQ(read_back(store), c.readable);
    // A second copy of the program, started on the same damaged file.
    KeyFileSettingsStore other_copy(fresh.path());
    EXPECT_EQ(read_back(other_copy), c.readable);
    // The save goes to another group, so the Settings values can still be compared unchanged at
    // the end.
    store.SaveSetting(kApp, "Other", "Saved", "1");
    store.Commit();
    EXPECT_EQ(read_file(fresh / "Quillmere/settings.ini.damaged"), c.content);
    // A second save, and the other copy's save over the clean file, keep it as it was.
    store.Commit();
    other_copy.SaveSetting(kApp, "Other", "Saved", "2");
    other_copy.Commit();
    // Had a later commit kept a further copy, it would show up here as settings.ini.damaged.1.
    EXPECT_EQ(names_in(fresh / "Quillmere"),
              (std::set<std::string>{"settings.ini", "settings.ini.damaged"}));
    EXPECT_EQ(read_file(fresh / "Quillmere/settings.ini.damaged"), c.content);
    KeyFileSettingsStore reread(fresh.path());
    EXPECT_EQ(read_back(reread), c.readable);
    EXPECT_EQ(reread.GetSetting(kApp, "Other", "Saved", ""), "2");
  }
}

// Each run plants a new damaged file over the clean one that the run before stored, and its commit
// moves that file to a name of its own.
TEST_F(KeyFileSettingsStoreTest, EachDamagedFileIsKeptUnderANewNumberAndTheNewestFiveStay) {
  // A copy made by hand beside them is no copy of ours and stays.
  write_settings("");
  write_file(settings_folder() + "/settings.ini.damaged.old", "mine");
  std::map<std::string, std::string> expected = {{"settings.ini.damaged.old", "mine"}};
  for (int run = 0; run < 7; ++run) {
    // The first line is no key and stands before any group, which makes the file damaged. The run
    // number in it makes each content different, so the final comparison shows which copy has
    // which name.
    const std::string damaged = "damaged " + std::to_string(run) + "\n[Settings]\nMRU  0=x\n";
    write_settings(damaged);
    KeyFileSettingsStore store(config.path());
    store.SaveSetting(kApp, kSection, "MRUcount", " 1");
    store.Commit();
    // Numbers go up and are not used again: run 6 is expected at .6, although an older name may be
    // free by then.
    expected[run == 0 ? "settings.ini.damaged" : "settings.ini.damaged." + std::to_string(run)] =
        damaged;
  }
  // Seven runs make the copy without a number and those from .1 to .6. Without the two oldest, .2
  // to .6 remain, which is five.
  for (const char* gone : {"settings.ini.damaged", "settings.ini.damaged.1"}) expected.erase(gone);
  std::map<std::string, std::string> kept;
  for (const std::string& name : names_in(settings_folder()))
    if (name != "settings.ini") kept[name] = read_file(settings_folder() + "/" + name);
  EXPECT_EQ(kept, expected);
}

// A store that cannot read the file cannot know what it would overwrite, so the commit has to move
// the old file aside and not replace it.
TEST_F(KeyFileSettingsStoreTest, UnreadableFileIsKeptAsideRatherThanReplaced) {
  const std::string old = "[Settings]\nMRUcount=\\s1\nMRU  0=unreadable\n";
  write_settings(old);
  // Mode 0 does not stop root from reading, which is why the stores below run as an ordinary user.
  ASSERT_EQ(chmod(settings_file().c_str(), 0), 0);
  if (geteuid() == 0) {
    // The ordinary user below owns the folder and the file, as a user owns their own.
    ASSERT_EQ(chmod(config.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(settings_folder().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(settings_file().c_str(), 65534, 65534), 0);
  }
  const int status = in_child(
      [&] {
        // Two copies of the program, closed one after the other.
        KeyFileSettingsStore store(config.path()), other_copy(config.path());
        store.SaveSetting(kApp, kSection, "MRUcount", " 0");
        other_copy.SaveSetting(kApp, kSection, "MRUcount", " 1");
        store.Commit();
        other_copy.Commit();
        return true;
      },
      true);
  ASSERT_EQ(status, 0);
  // The copy may still have mode 0, which would keep read_file out when the test does not run as
  // root. The call also fails if no copy was kept.
  ASSERT_EQ(chmod((settings_file() + ".damaged").c_str(), 0600), 0);
  EXPECT_EQ(read_file(settings_file() + ".damaged"), old);
}

TEST_F(KeyFileSettingsStoreTest, FailedSaveLeavesTheOldFileByteForByte) {
  const std::string old = "[Settings]\nMRUcount=\\s2\nMRU  0=b\nMRU  1=a\n";
  const struct {
    const char* name;
    // Its effect stays in the child, so a limit set for one case cannot reach the parent or the
    // next case.
    std::function<void()> in_the_way;  // run in the child before the save
    bool as_ordinary_user;
  } cases[] = {
      {"folder cannot be written", [] {}, true},
      {"disk full",
       [] {
         // Going over the file size limit raises SIGXFSZ, which would end the child. With the
         // signal ignored the write fails with an error instead, and the store can report it.
         signal(SIGXFSZ, SIG_IGN);
         // The header line and the first entry of the old file alone take 24 bytes, so no complete
         // settings file fits into 16.
         const rlimit small{16, 16};
         setrlimit(RLIMIT_FSIZE, &small);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_settings(old);
    // The ordinary user in the child must be able to pass through the config folder and, with 0644
    // below, read the old file.
    ASSERT_EQ(chmod(config.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(settings_file().c_str(), 0644), 0);
    if (c.as_ordinary_user) {
      // With 0555 the folder can be listed and entered, but nothing in it can be created, renamed
      // or removed.
      ASSERT_EQ(chmod(settings_folder().c_str(), 0555), 0);
    }
    const int status = in_child(
        [&] {
          c.in_the_way();
          KeyFileSettingsStore store(config.path());
          // The old file must have been read first; otherwise the failing commit would not show
          // that a store with good data leaves the file alone.
          if (store.GetSetting(kApp, kSection, "MRU  0", "") != "b") return false;
          // Fifty entries make the new content much longer than the old, so a file that was partly
          // written over could not compare equal.
          for (int j = 0; j < 50; ++j)
            store.SaveSetting(kApp, kSection, "MRU  " + std::to_string(j), "new entry text");
          store.SaveSetting(kApp, kSection, "MRUcount", " 50");
          return commit_fails(store, settings_file());
        },
        c.as_ordinary_user);
    // The folder is made writable again before the results are checked, so that the next case can
    // write its file and the fixture can clean up.
    ASSERT_EQ(chmod(settings_folder().c_str(), 0700), 0);
    EXPECT_EQ(status, 0) << "the save did not fail with a message naming the file";
    EXPECT_EQ(read_file(settings_file()), old);
    EXPECT_EQ(names_in(settings_folder()), std::set<std::string>{"settings.ini"});
  }
}

// Each case puts something other than a file at the path of settings.ini. The store must answer
// with the default, fail the commit with a message that names the path and the kind of thing
// found, and leave that thing in place.
TEST_F(KeyFileSettingsStoreTest, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
  const struct {
    const char* name;
    std::function<bool(const std::string&)> make;
    mode_t type;
    const char* kind;
  } cases[] = {
      {"named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; },
       S_IFIFO, "a named pipe"},
      {"folder", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }, S_IFDIR,
       "a folder"},
      {"socket",
       [](const std::string& path) {
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // copy adds no terminator. The address starts zeroed and its last byte is not written, so
         // the path still ends in a zero byte.
         path.copy(address.sun_path, sizeof address.sun_path - 1);
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
         // Closing the descriptor leaves the socket's entry in the folder, and that entry is what
         // the store has to deal with.
         close(fd);
         return bound;
       },
       S_IFSOCK, "a socket"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pipe, folder or socket of the previous case must go first, since mkfifo, mkdir and bind
    // all fail on a path that exists.
    std::filesystem::remove_all(settings_folder());
    std::filesystem::create_directories(settings_folder());
    ASSERT_TRUE(c.make(settings_file()));
    // A store that opened a pipe to read it would wait for a writer for ever.
    const int status = in_child(
        [&] {
          // If the store blocks, SIGALRM ends the child after 20 seconds and in_child returns 142,
          // so the test fails and does not hang.
          alarm(20);
          KeyFileSettingsStore store(config.path());
          if (store.GetSetting(kApp, kSection, "MRUcount", "none") != "none") return false;
          store.SaveSetting(kApp, kSection, "MRUcount", " 0");
          try {
            store.Commit();
          } catch (const platform::SettingsError& failure) {
            const std::string message = failure.what();
            return message.find(settings_file()) != std::string::npos &&
                   message.find(c.kind) != std::string::npos;
          }
          return false;
        },
        false);
    EXPECT_EQ(status, 0) << "not read, or the save did not fail naming the file and what it is";
    struct stat st {};
    // lstat looks at the entry itself without opening it, so it neither waits on a pipe nor
    // follows a link put in its place.
    ASSERT_EQ(lstat(settings_file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
    EXPECT_EQ(names_in(settings_folder()), std::set<std::string>{"settings.ini"});
  }
}

// Saving through a link must leave each link with its exact text and put a new file at the end of
// the chain, even where the target did not exist before.
TEST_F(KeyFileSettingsStoreTest, ALinkedFileStaysALinkAndItsTargetIsReplaced) {
  const struct {
    const char* name;
    std::vector<std::string> links;  // settings.ini's link, then the links it leads through
    bool target_exists;
  } cases[] = {
      {"relative link", {"../../dotfiles/settings.ini"}, true},
      {"absolute link", {"@/dotfiles/settings.ini"}, true},
      {"two links", {"../../dotfiles/middle", "settings.ini"}, true},
      {"link to nothing yet", {"../../dotfiles/settings.ini"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir root;
    const std::string folder = root / "config/Quillmere", dotfiles = root / "dotfiles";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(dotfiles);
    std::vector<std::string> links;
    for (std::string link : c.links) {
      // A leading @ stands for the case's temporary folder, whose path is not known when the table
      // is written.
      if (link[0] == '@') link = root.path() + link.substr(1);
      links.push_back(link);
    }
    // A relative link is resolved from the folder that holds it: from config/Quillmere,
    // "../../dotfiles" leads to dotfiles under root.
    ASSERT_EQ(symlink(links[0].c_str(), (folder + "/settings.ini").c_str()), 0);
    if (links.size() > 1) {
      ASSERT_EQ(symlink(links[1].c_str(), (dotfiles + "/middle").c_str()), 0);
    }
    const std::string target = dotfiles + "/settings.ini";
    struct stat before {};
    if (c.target_exists) {
      write_file(target, "[Settings]\nMRU  0=old\n");
      ASSERT_EQ(stat(target.c_str(), &before), 0);
    }
    {
      KeyFileSettingsStore store(root / "config");
      EXPECT_EQ(store.GetSetting(kApp, kSection, "MRU  0", ""), c.target_exists ? "old" : "");
      store.SaveSetting(kApp, kSection, "MRU  0", "new");
      store.Commit();
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
      const std::string link = i == 0 ? folder + "/settings.ini" : dotfiles + "/middle";
      std::error_code error;
      // With an error code, read_symlink returns an empty path for something that is no link, so a
      // replaced link shows as a mismatch and not as an exception.
      EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), links[i]) << link;
    }
    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    // Replaced by a new file, not written over in place.
    if (c.target_exists) {
      EXPECT_NE(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(names_in(folder), std::set<std::string>{"settings.ini"});
    // One link leaves only settings.ini in dotfiles, and two links leave middle and settings.ini,
    // so the number of names equals the number of links. A leftover temporary file would make it
    // one more.
    EXPECT_EQ(names_in(dotfiles).size(), links.size());
    KeyFileSettingsStore reread(root / "config");
    EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  0", ""), "new");
  }
}

TEST_F(KeyFileSettingsStoreTest, TheMergeSeesWhatAnotherCopyStoredSinceThisOneReadAndNothingElse) {
  // What each commit's merge was shown: the value of "Other" in the store it was given. The
  // merge saves a value, as the history's does.
  const auto commit = [](KeyFileSettingsStore& store) {
    // "nothing" remains when the merge is given a null store, which means there is nothing new to
    // merge. An empty string means that it got a store without a value for "Other".
    std::string shown = "nothing";
    store.Commit([&](platform::SettingsStore* stored) {
      if (stored) shown = stored->GetSetting(kApp, kSection, "Other", "");
      // Saving from inside the merge must work while the commit is still running.
      store.SaveSetting(kApp, kSection, "Mine", "saved");
    });
    return shown;
  };
  // Both stores read while there is no file yet, and that is the state their first commits start
  // from.
  KeyFileSettingsStore first(config.path()), second(config.path());
  EXPECT_EQ(first.GetSetting(kApp, kSection, "Other", ""), "");
  EXPECT_EQ(second.GetSetting(kApp, kSection, "Other", ""), "");
  EXPECT_EQ(commit(first), "nothing") << "the file was not there and is not yet";
  EXPECT_EQ(commit(first), "nothing") << "its own save is nobody else's";
  second.SaveSetting(kApp, kSection, "Other", "second");
  EXPECT_EQ(commit(second), "") << "made by the first copy since the second read";
  EXPECT_EQ(commit(first), "second");
  // What the second copy stored was shown to this store once and must not be shown again.
  EXPECT_EQ(commit(first), "nothing");
  // Written by hand in the same place, as an editor may do.
  write_settings("[Settings]\nOther=by hand\n");
  EXPECT_EQ(commit(first), "by hand");
}

}  // namespace
