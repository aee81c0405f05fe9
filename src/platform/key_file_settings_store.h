// The settings store on disk: one key file per application,
// <config folder>/<application>/settings.ini, with one group per section.
#pragma once

#include <glib.h>

#include <map>
#include <memory>
#include <string>

#include "platform/settings_file.h"
#include "platform/settings_store.h"

namespace platform {

class KeyFileSettingsStore : public SettingsStore {
 public:
  // config_folder is $XDG_CONFIG_HOME (~/.config) in the program.
  explicit KeyFileSettingsStore(std::string config_folder);

  std::string GetSetting(const std::string& AppName, const std::string& Section,
                         const std::string& Key, const std::string& Default) override;
  void SaveSetting(const std::string& AppName, const std::string& Section, const std::string& Key,
                   const std::string& Setting) override;

  std::string file_path(const std::string& AppName) const;

  // Damaged files kept aside: the newest this many.
  static constexpr int kDamagedCopiesKept = 5;

 private:
  struct Application {
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> values{g_key_file_new(), &g_key_file_free};
    // What this copy last read or wrote at the file's path.
    FileIdentity on_disk;
    // The file could not be read as it stood, so the next save keeps it aside: from the
    // bytes read, or for a file that could not be read at all, by a second name.
    enum class Damage { None, Text, Unreadable } damage = Damage::None;
    std::string damaged_text;
    bool changed = false;
  };

  // A store that reads what is on disk now, for a merge, and says nothing of what it finds.
  KeyFileSettingsStore(std::string config_folder, bool quiet);

  void commit(const Merge& merge) override;
  Application& application(const std::string& AppName);
  void read(Application& application, const std::string& path) const;
  std::string folder(const std::string& AppName) const;
  bool written_by_another() const;
  void save(const std::string& AppName, Application& application);
  static void keep_aside(const Application& application, const std::string& target);

  const std::string config_folder_;
  const bool quiet_ = false;
  std::map<std::string, Application> applications_;
};

}  // namespace platform
