// The settings store on disk: one key file per application,
// <config folder>/<application>/settings.ini, with one group per section.
#pragma once

#include <glib.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>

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
  void Commit() override;

  std::string file_path(const std::string& AppName) const;

 private:
  struct Application {
    std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> values{g_key_file_new(), &g_key_file_free};
    // The file on disk could not be read as it stands, so the next save keeps it aside:
    // from the bytes read, or for a file that could not be read at all, by a second name.
    enum class Damage { None, Text, Unreadable } damage = Damage::None;
    std::string damaged_text;
    dev_t damaged_device = 0;
    ino_t damaged_inode = 0;
    bool changed = false;
  };

  Application& application(const std::string& AppName);
  void save(const std::string& AppName, Application& application);
  static void keep_aside(Application& application, const std::string& path);

  const std::string config_folder_;
  std::map<std::string, Application> applications_;
};

}  // namespace platform
