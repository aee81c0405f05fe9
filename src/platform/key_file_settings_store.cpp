#include "platform/key_file_settings_store.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "config.h"
#include "platform/atomic_file.h"
#include "platform/key_file_text.h"
#include "platform/translation.h"

namespace platform {
namespace {

using GCharPtr = std::unique_ptr<gchar, decltype(&g_free)>;

// Translators: the path, then why.
constexpr const char* kCannotSave = N_("Cannot save the settings to %s: %s");
constexpr const char* kCannotKeepAside =
    // Translators: the path of the copy, then why.
    N_("Cannot keep the damaged settings file aside as %s: %s");
// Translators: the folder, then why.
constexpr const char* kCannotCreateFolder = N_("Cannot create the settings folder %s: %s");

// what: one of the formats above.
SettingsError failure(const char* what, const std::string& path, int error) {
  return SettingsError(FormatText(_(what), path.c_str(), std::strerror(error)));
}

// Text with every byte that is not part of a UTF-8 character, NUL included, replaced by
// U+FFFD.
std::string repaired_utf8(const std::string& text) {
  const GCharPtr repaired(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())),
                          &g_free);
  return repaired.get();
}

}  // namespace

KeyFileSettingsStore::KeyFileSettingsStore(std::string config_folder)
    : KeyFileSettingsStore(std::move(config_folder), false) {}

KeyFileSettingsStore::KeyFileSettingsStore(std::string config_folder, bool quiet)
    : config_folder_(std::move(config_folder)), quiet_(quiet) {}

std::string KeyFileSettingsStore::folder(const std::string& AppName) const {
  return config_folder_ + "/" + AppName;
}

std::string KeyFileSettingsStore::file_path(const std::string& AppName) const {
  return folder(AppName) + "/" + std::string(config::kSettingsFileName);
}

KeyFileSettingsStore::Application& KeyFileSettingsStore::application(const std::string& AppName) {
  auto found = applications_.find(AppName);
  if (found != applications_.end()) return found->second;
  Application& loaded = applications_[AppName];
  read(loaded, file_path(AppName));
  return loaded;
}

// Whatever is found, the run goes on: at worst with no stored values, and each finding is
// told once, when the file is read.
void KeyFileSettingsStore::read(Application& app, const std::string& path) const {
  const FileFound found = ReadRegularFile(path);
  app.on_disk = found.identity;
  std::string finding;
  switch (found.kind) {
    case FileFound::Kind::Missing:
      return;
    case FileFound::Kind::NotRegular:
      // Translators: the path, then what is there instead (a folder, a named pipe...).
      finding = FormatText(_("The settings file %s is %s, not a regular file: nothing is read "
                             "from it, and nothing can be saved there."),
                           path.c_str(), KindName(found.identity.type).c_str());
      break;
    case FileFound::Kind::Unreadable:
      app.damage = Application::Damage::Unreadable;
      // Translators: the path, then why it cannot be read.
      finding = FormatText(_("The settings file %s cannot be read (%s): nothing is read from "
                             "it, and it is kept aside before a save replaces it."),
                           path.c_str(), std::strerror(found.error));
      break;
    case FileFound::Kind::Regular:
      if (ReadKeyFileText(found.contents, app.values.get())) return;
      app.damage = Application::Damage::Text;
      app.damaged_text = found.contents;
      finding = FormatText(_("The settings file %s could not all be read: what could be is "
                             "used, and the file is kept aside before a save replaces it."),
                           path.c_str());
      break;
  }
  if (!quiet_) g_message("%s", finding.c_str());
}

std::string KeyFileSettingsStore::GetSetting(const std::string& AppName, const std::string& Section,
                                             const std::string& Key, const std::string& Default) {
  GKeyFile* values = application(AppName).values.get();
  GCharPtr value(g_key_file_get_string(values, Section.c_str(), Key.c_str(), nullptr), &g_free);
  // A value written by hand with a stray backslash is read as it stands.
  if (!value) value.reset(g_key_file_get_value(values, Section.c_str(), Key.c_str(), nullptr));
  return value ? std::string(value.get()) : Default;
}

void KeyFileSettingsStore::SaveSetting(const std::string& AppName, const std::string& Section,
                                       const std::string& Key, const std::string& Setting) {
  Application& app = application(AppName);
  const std::string text = repaired_utf8(Setting);
  g_key_file_set_string(app.values.get(), Section.c_str(), Key.c_str(), text.c_str());
  app.changed = true;
}

void KeyFileSettingsStore::commit(const Merge& merge) {
  // The merge may save into any application this copy knows, so each of their folders is
  // locked before anything on disk is looked at.
  std::vector<std::unique_ptr<FolderLock>> locks;
  for (const auto& [name, app] : applications_) {
    if (!merge && !app.changed) continue;
    const std::string app_folder = folder(name);
    if (g_mkdir_with_parents(app_folder.c_str(), 0700) != 0)
      throw failure(kCannotCreateFolder, app_folder, errno);
    locks.push_back(std::make_unique<FolderLock>(app_folder));
  }
  if (merge && written_by_another()) {
    KeyFileSettingsStore stored(config_folder_, true);
    merge(&stored);
  } else if (merge) {
    merge(nullptr);
  }
  for (auto& [name, app] : applications_)
    if (app.changed) save(name, app);
}

bool KeyFileSettingsStore::written_by_another() const {
  for (const auto& [name, app] : applications_) {
    std::error_code error;
    const std::string target = FinalPath(file_path(name), error);
    if (!error && IdentityAt(target) != app.on_disk) return true;
  }
  return false;
}

void KeyFileSettingsStore::save(const std::string& AppName, Application& app) {
  std::error_code error;
  const std::string target = FinalPath(file_path(AppName), error);
  if (error) throw failure(kCannotSave, file_path(AppName), error.value());
  const FileIdentity now = IdentityAt(target);
  if (now.exists && !now.regular())
    throw SettingsError(
        // Translators: the path, then what is there instead (a folder, a named pipe...).
        FormatText(_("Cannot save the settings to %s: it is %s, not a regular file"),
                   target.c_str(), KindName(now.type).c_str()));
  // A copy that saved since this one read the file has kept it aside already.
  if (app.damage != Application::Damage::None && now == app.on_disk) keep_aside(app, target);
  app.damage = Application::Damage::None;
  app.damaged_text.clear();

  gsize length = 0;
  const GCharPtr data(g_key_file_to_data(app.values.get(), &length, nullptr), &g_free);
  if (const std::error_code failed = ReplaceFile(target, {data.get(), length}, 0600))
    throw failure(kCannotSave, target, failed.value());
  app.on_disk = IdentityAt(target);
  app.changed = false;
}

// What is kept is what this copy read, never what another copy wrote, and never in the
// place of an earlier copy.
void KeyFileSettingsStore::keep_aside(const Application& app, const std::string& target) {
  const std::string copy = NextDamagedCopy(target);
  if (app.damage == Application::Damage::Text) {
    if (const std::error_code failed = ReplaceFile(copy, app.damaged_text, 0600))
      throw failure(kCannotKeepAside, copy, failed.value());
  } else if (link(target.c_str(), copy.c_str()) != 0) {
    // A second name for the file; the save then replaces only the first.
    throw failure(kCannotKeepAside, copy, errno);
  }
  RemoveOldDamagedCopies(target, kDamagedCopiesKept);
}

}  // namespace platform
