// The per-user settings store: text values by application, section and key.
#pragma once

#include <functional>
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
  // Called by Commit just before it writes, so that values saved here can keep what another
  // copy of the program stored: stored_by_another reads the store as that copy left it, and
  // is null when no other copy has written since this one read the store or last committed.
  using Merge = std::function<void(SettingsStore* stored_by_another)>;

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
  // Runs merge, if there is one, then writes every value saved so far in one atomic step:
  // all of them or none. No other copy's commit comes between the two.
  void Commit(const Merge& merge = nullptr) { commit(merge); }

 private:
  virtual void commit(const Merge& merge) = 0;
};

}  // namespace platform
