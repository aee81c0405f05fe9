// The settings store on disk: one key file per application,
// <config folder>/<application>/settings.ini, with one group per section.
#pragma once

#include <glib.h>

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
    bool damaged = false;  // the file on disk could not be read as it stands
    bool changed = false;
  };

  Application& application(const std::string& AppName);
  void save(const std::string& AppName, Application& application);

  const std::string config_folder_;
  std::map<std::string, Application> applications_;
};

}  // namespace platform
