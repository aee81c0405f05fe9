// A settings store held in memory, for tests that look at what was read and written.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/settings_store.h"

namespace testing_support {

class MemorySettingsStore : public platform::SettingsStore {
 public:
  using Key = std::tuple<std::string, std::string, std::string>;  // application, section, key

  std::string GetSetting(const std::string& AppName, const std::string& Section,
                         const std::string& Key, const std::string& Default) override {
    auto found = values.find({AppName, Section, Key});
    return found == values.end() ? Default : found->second;
  }
  void SaveSetting(const std::string& AppName, const std::string& Section, const std::string& Key,
                   const std::string& Setting) override {
    values[{AppName, Section, Key}] = Setting;
  }

  std::map<Key, std::string> values;
  int commits = 0;
  // What the merge of each commit is shown as another copy's store.
  platform::SettingsStore* stored_by_another = nullptr;

 protected:
  void commit(const Merge& merge) override {
    if (merge) merge(stored_by_another);
    ++commits;
  }
};

}  // namespace testing_support
