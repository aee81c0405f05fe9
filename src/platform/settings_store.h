// The per-user settings store: text values by application, section and key.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The store could not be read or written; the message says why, for a person.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  virtual ~SettingsStore() = default;

  // The stored text, or Default when the key, its section or its application is missing.
  virtual std::string GetSetting(const std::string& AppName, const std::string& Section,
                                 const std::string& Key, const std::string& Default) = 0;
  // Creates or replaces a value. It reaches the disk at the next Commit.
  virtual void SaveSetting(const std::string& AppName, const std::string& Section,
                           const std::string& Key, const std::string& Setting) = 0;
  // Writes every value saved so far in one atomic step: all of them or none.
  virtual void Commit() = 0;
};

}  // namespace platform
