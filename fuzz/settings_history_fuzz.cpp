// Any bytes as the settings file, read through the settings store into the address list,
// saved and read again: the entries come back (in the reverse order, as saving walks the
// list from the bottom), every other value comes back as it was, the new file is clean,
// and a file that could not be read as it stood is kept aside byte for byte. A sound file
// behind a byte-order mark and before a bad line reads as the sound file alone.
#include <glib.h>
#include <glib/gstdio.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "history/address_list.h"
#include "history/history_store.h"
#include "platform/key_file_settings_store.h"

namespace {

using fuzzing::check;
using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;
using Values = std::vector<std::pair<std::string, std::string>>;  // group and key

const std::string kApp = "Quillmere";

// A folder of its own for the whole run, in $TMPDIR (which scripts/fuzz puts in memory).
struct WorkFolder {
  WorkFolder() {
    path = std::string(g_get_tmp_dir()) + "/quillmere-fuzz-XXXXXX";
    check(g_mkdtemp(path.data()) != nullptr, "a folder to work in");
  }
  ~WorkFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

const std::string& config_folder() {
  static const WorkFolder folder;
  return folder.path;
}

std::string read_file(const std::string& path) {
  gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return {};
  std::string text(contents, length);
  g_free(contents);
  return text;
}

// The text with every run of carriage returns before a line feed, or at the very end, taken
// as part of the line end: the store reads a file so.
std::string plain_line_ends(const std::string& text) {
  std::string plain;
  std::size_t returns = 0;
  for (char c : text) {
    if (c == '\r') {
      ++returns;
      continue;
    }
    if (c != '\n') plain.append(returns, '\r');
    returns = 0;
    plain += c;
  }
  return plain;
}

// The key file as a text editor would take it: nothing when it cannot be parsed at all.
KeyFile parsed(const std::string& text, GKeyFileFlags flags) {
  KeyFile file(g_key_file_new(), &g_key_file_free);
  if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), flags, nullptr))
    file.reset();
  return file;
}

Values keys_of(GKeyFile* file) {
  Values keys;
  gchar** groups = g_key_file_get_groups(file, nullptr);
  for (gchar** group = groups; *group; ++group) {
    gchar** names = g_key_file_get_keys(file, *group, nullptr, nullptr);
    for (gchar** name = names; name && *name; ++name) keys.emplace_back(*group, *name);
    g_strfreev(names);
  }
  g_strfreev(groups);
  return keys;
}

std::vector<std::string> entries_of(const history::AddressList& list) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < list.size(); ++i) entries.emplace_back(list.text(i));
  return entries;
}

}  // namespace

// What the store tells of each damaged file would fill the run's log.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_log_set_handler(
      nullptr, G_LOG_LEVEL_MESSAGE, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
      nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string folder = config_folder() + "/" + kApp;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/settings.ini";
  check(g_file_set_contents(path.c_str(), input.data(), static_cast<gssize>(size), nullptr));

  // What the store makes of it: text that is not UTF-8 repaired, a file that cannot be
  // parsed read as empty.
  const bool utf8 = g_utf8_validate_len(input.data(), size, nullptr);
  gchar* repaired = g_utf8_make_valid(input.data(), static_cast<gssize>(size));
  const KeyFile original = parsed(
      plain_line_ends(repaired),
      GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS));
  g_free(repaired);
  const bool damaged = !utf8 || !original;

  platform::KeyFileSettingsStore store(config_folder());
  history::AddressList list;
  bool updating = true;
  history::LoadHistory(store, list, updating);
  const std::vector<std::string> loaded = entries_of(list);
  check(loaded.size() <= history::kMostEntriesKept, "no more entries read than are kept");
  std::set<std::pair<std::string, std::string>> written = {{"Settings", "MRUcount"}};
  for (std::size_t j = 0; j < loaded.size(); ++j)
    written.emplace("Settings", "MRU " + history::NumberText(static_cast<int>(j)));
  Values others;
  std::vector<std::string> other_values;
  const Values keys = original ? keys_of(original.get()) : Values();
  std::vector<std::string> read_values;
  for (const auto& key : keys) {
    read_values.push_back(store.GetSetting(kApp, key.first, key.second, "\x01missing"));
    if (written.count(key)) continue;
    other_values.push_back(read_values.back());
    others.push_back(key);
  }

  history::SaveHistory(list, store);
  store.Commit();

  const std::string saved = read_file(path);
  check(g_utf8_validate_len(saved.data(), saved.size(), nullptr), "the new file is UTF-8");
  check(parsed(saved, G_KEY_FILE_NONE) != nullptr, "the new file is a sound key file");
  std::set<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(folder))
    names.insert(file.path().filename());
  if (damaged) {
    check(names == std::set<std::string>{"settings.ini", "settings.ini.damaged"},
          "a damaged file kept aside");
    check(read_file(path + ".damaged") == input, "the damaged file kept byte for byte");
  } else {
    check(names == std::set<std::string>{"settings.ini"}, "nothing kept aside of a sound file");
  }

  platform::KeyFileSettingsStore reread(config_folder());
  history::AddressList again;
  updating = true;
  history::LoadHistory(reread, again, updating);
  check(!updating, "a count was saved");
  check(reread.GetSetting(kApp, "Settings", "MRUcount", "") ==
            history::NumberText(static_cast<int>(loaded.size())),
        "the count of the entries saved");
  check(entries_of(again) == std::vector<std::string>(loaded.rbegin(), loaded.rend()),
        "the entries come back, the last first");
  for (std::size_t i = 0; i < others.size(); ++i)
    check(reread.GetSetting(kApp, others[i].first, others[i].second, "\x01missing") ==
              other_values[i],
          "every other value as it was");

  if (damaged) return 0;
  const std::string marked = "\xEF\xBB\xBF" + input + "\nnot a key\n";
  check(g_file_set_contents(path.c_str(), marked.data(), static_cast<gssize>(marked.size()),
                            nullptr));
  platform::KeyFileSettingsStore marked_store(config_folder());
  for (std::size_t i = 0; i < keys.size(); ++i)
    check(marked_store.GetSetting(kApp, keys[i].first, keys[i].second, "\x01missing") ==
              read_values[i],
          "a mark before a sound file and a bad line after it cost nothing of it");
  return 0;
}
