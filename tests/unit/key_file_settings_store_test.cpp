#include "platform/key_file_settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "temp_dir.h"

namespace {

using platform::KeyFileSettingsStore;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

const std::string kApp = "Quillmere", kSection = "Settings";

std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

// Runs step in a child process, as an ordinary user when the test runs as root (who may
// write anywhere); the child's exit status, 0 when step returned true.
int in_child(const std::function<bool()>& step, bool as_ordinary_user) {
  const pid_t child = fork();
  if (child == 0) {
    if (as_ordinary_user && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    _exit(step() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether a commit failed with a SettingsError that names the settings file.
bool commit_fails(KeyFileSettingsStore& store, const std::string& path) {
  try {
    store.Commit();
  } catch (const platform::SettingsError& failure) {
    return std::string(failure.what()).find(path) != std::string::npos;
  }
  return false;
}

class KeyFileSettingsStoreTest : public ::testing::Test {
 protected:
  std::string settings_folder() const { return config / "Quillmere"; }
  std::string settings_file() const { return settings_folder() + "/settings.ini"; }
  void write_settings(const std::string& content) {
    std::filesystem::create_directories(settings_folder());
    write_file(settings_file(), content);
  }
  TempDir config;
};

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
    for (const auto& c : cases) EXPECT_EQ(store.GetSetting(kApp, kSection, c.key, "?"), c.value);
    store.Commit();
  }
  KeyFileSettingsStore reread(config.path());
  for (const auto& c : cases)
    EXPECT_EQ(reread.GetSetting(kApp, kSection, c.key, "?"), c.value) << c.key;
  EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  12", "missing"), "missing");
  EXPECT_EQ(reread.GetSetting(kApp, "Other", "MRU  0", "missing"), "missing");
  EXPECT_EQ(reread.GetSetting("Other", kSection, "MRU  0", "missing"), "missing");
}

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
  EXPECT_EQ(st.st_mode & 0777, 0600u);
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

TEST_F(KeyFileSettingsStoreTest, CarriageReturnsEndingALineReadTheSameBeforeAndAfterASave) {
  for (const char* line_end : {"\r", "\r\r\n", "\r\r\r"}) {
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

TEST_F(KeyFileSettingsStoreTest, NewFolderIsMadeForTheUserAlone) {
  KeyFileSettingsStore store(config / "new/config");
  store.SaveSetting(kApp, kSection, "MRUcount", " 0");
  store.Commit();
  struct stat st {};
  ASSERT_EQ(stat((config / "new/config/Quillmere").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(KeyFileSettingsStoreTest, DamagedFileIsKeptAsideWithNothingLost) {
  const struct {
    const char* name;
    std::string content;
    std::string value;  // what "MRU  0" reads as
  } cases[] = {
      {"not a key file", "MRU  0=before any section\n[Settings\n", ""},
      {"not UTF-8", "[Settings]\nMRU  0=caf\xe9 \xff!\nMRU  1=kept\n",
       "caf\xef\xbf\xbd \xef\xbf\xbd!"},
      {"a NUL byte", std::string("[Settings]\nMRU  0=a\0b\n", 22),
       "a\xef\xbf\xbd"
       "b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fresh;
    std::filesystem::create_directories(fresh / "Quillmere");
    write_file(fresh / "Quillmere/settings.ini", c.content);
    KeyFileSettingsStore store(fresh.path());
    EXPECT_EQ(store.GetSetting(kApp, kSection, "MRU  0", ""), c.value);
    // A second copy of the program, started on the same damaged file.
    KeyFileSettingsStore other_copy(fresh.path());
    EXPECT_EQ(other_copy.GetSetting(kApp, kSection, "MRU  0", ""), c.value);
    store.SaveSetting(kApp, kSection, "MRUcount", " 2");
    store.Commit();
    EXPECT_EQ(read_file(fresh / "Quillmere/settings.ini.damaged"), c.content);
    // A second save, and the other copy's save over the clean file, keep it as it was.
    store.SaveSetting(kApp, kSection, "MRUcount", " 3");
    store.Commit();
    other_copy.SaveSetting(kApp, kSection, "MRUcount", " 3");
    other_copy.Commit();
    EXPECT_EQ(read_file(fresh / "Quillmere/settings.ini.damaged"), c.content);
    KeyFileSettingsStore reread(fresh.path());
    EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRUcount", ""), " 3");
    EXPECT_EQ(reread.GetSetting(kApp, kSection, "MRU  0", ""), c.value);
  }
}

TEST_F(KeyFileSettingsStoreTest, UnreadableFileIsKeptAsideRatherThanReplaced) {
  const std::string old = "[Settings]\nMRUcount=\\s1\nMRU  0=unreadable\n";
  write_settings(old);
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
  ASSERT_EQ(chmod((settings_file() + ".damaged").c_str(), 0600), 0);
  EXPECT_EQ(read_file(settings_file() + ".damaged"), old);
}

TEST_F(KeyFileSettingsStoreTest, FailedSaveLeavesTheOldFileByteForByte) {
  const std::string old = "[Settings]\nMRUcount=\\s2\nMRU  0=b\nMRU  1=a\n";
  const struct {
    const char* name;
    std::function<void()> in_the_way;  // run in the child before the save
    bool as_ordinary_user;
  } cases[] = {
      {"folder cannot be written", [] {}, true},
      {"disk full",
       [] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit small{16, 16};
         setrlimit(RLIMIT_FSIZE, &small);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_settings(old);
    ASSERT_EQ(chmod(config.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(settings_file().c_str(), 0644), 0);
    if (c.as_ordinary_user) {
      ASSERT_EQ(chmod(settings_folder().c_str(), 0555), 0);
    }
    const int status = in_child(
        [&] {
          c.in_the_way();
          KeyFileSettingsStore store(config.path());
          if (store.GetSetting(kApp, kSection, "MRU  0", "") != "b") return false;
          for (int j = 0; j < 50; ++j)
            store.SaveSetting(kApp, kSection, "MRU  " + std::to_string(j), "new entry text");
          store.SaveSetting(kApp, kSection, "MRUcount", " 50");
          return commit_fails(store, settings_file());
        },
        c.as_ordinary_user);
    ASSERT_EQ(chmod(settings_folder().c_str(), 0700), 0);
    EXPECT_EQ(status, 0) << "the save did not fail with a message naming the file";
    EXPECT_EQ(read_file(settings_file()), old);
    EXPECT_EQ(names_in(settings_folder()), std::set<std::string>{"settings.ini"});
  }
}

}  // namespace
