#include "platform/key_file_settings_store.h"

#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config.h"
#include "platform/atomic_file.h"

namespace platform {
namespace {

using GCharPtr = std::unique_ptr<gchar, decltype(&g_free)>;

SettingsError system_error(const std::string& what, const std::string& path) {
  return SettingsError(what + " " + path + ": " + std::strerror(errno));
}

// Text with every byte that is not part of a UTF-8 character, NUL included, replaced by
// U+FFFD.
std::string repaired_utf8(const char* text, std::size_t length) {
  const GCharPtr repaired(g_utf8_make_valid(text, static_cast<gssize>(length)), &g_free);
  return repaired.get();
}

// Carriage returns that end a line belong to its line end, as a last line cut short of its
// line feed does. The key file parser takes one of them off and the writer puts none back,
// so a value kept as it was read would lose one at every save.
void with_plain_line_ends(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '\r') {
      plain += text[at++];
      continue;
    }
    // The text ends with a line feed, so every run of carriage returns ends before it.
    const std::size_t run_end = text.find_first_not_of('\r', at);
    if (text[run_end] != '\n') plain.append(text, at, run_end - at);
    at = run_end;
  }
  text = std::move(plain);
}

constexpr char kCannotSave[] = "Cannot save the settings to";
constexpr char kCannotKeepAside[] = "Cannot keep the damaged settings file aside as";

void replace_file(const std::string& path, const std::string& text, const char* failure) {
  if (const std::error_code failed = ReplaceFile(path, text, 0600))
    throw SettingsError(std::string(failure) + " " + path + ": " + failed.message());
}

}  // namespace

KeyFileSettingsStore::KeyFileSettingsStore(std::string config_folder)
    : config_folder_(std::move(config_folder)) {}

std::string KeyFileSettingsStore::file_path(const std::string& AppName) const {
  return config_folder_ + "/" + AppName + "/" + std::string(config::kSettingsFileName);
}

KeyFileSettingsStore::Application& KeyFileSettingsStore::application(const std::string& AppName) {
  auto found = applications_.find(AppName);
  if (found != applications_.end()) return found->second;
  Application& loaded = applications_[AppName];

  gchar* raw = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(file_path(AppName).c_str(), &raw, &length, &error)) {
    // A file that is there but cannot be read is kept aside too, not replaced unseen.
    struct stat there {};
    if (!g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT) &&
        lstat(file_path(AppName).c_str(), &there) == 0) {
      loaded.damage = Application::Damage::Unreadable;
      loaded.damaged_device = there.st_dev;
      loaded.damaged_inode = there.st_ino;
    }
    g_error_free(error);
    return loaded;
  }
  GCharPtr contents(raw, &g_free);

  // Text that is not UTF-8 is repaired rather than dropped; the original is kept aside.
  const bool valid = g_utf8_validate_len(contents.get(), length, nullptr);
  std::string text =
      valid ? std::string(contents.get(), length) : repaired_utf8(contents.get(), length);
  with_plain_line_ends(text);
  const bool parsed = g_key_file_load_from_data(
      loaded.values.get(), text.data(), text.size(),
      GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS), nullptr);
  if (!parsed) loaded.values.reset(g_key_file_new());
  if (!valid || !parsed) {
    loaded.damage = Application::Damage::Text;
    loaded.damaged_text.assign(contents.get(), length);
  }
  return loaded;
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
  const std::string text = repaired_utf8(Setting.data(), Setting.size());
  g_key_file_set_string(app.values.get(), Section.c_str(), Key.c_str(), text.c_str());
  app.changed = true;
}

void KeyFileSettingsStore::Commit() {
  for (auto& [name, app] : applications_)
    if (app.changed) save(name, app);
}

void KeyFileSettingsStore::save(const std::string& AppName, Application& app) {
  const std::string path = file_path(AppName);
  const std::string folder = config_folder_ + "/" + AppName;
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
    throw system_error("Cannot create the settings folder", folder);

  keep_aside(app, path);
  gsize length = 0;
  GCharPtr data(g_key_file_to_data(app.values.get(), &length, nullptr), &g_free);
  replace_file(path, std::string(data.get(), length), kCannotSave);
  app.changed = false;
}

// Another copy of the program may have saved since the file was read, and kept it aside
// already: what is kept is what this copy read, never what the other one wrote.
void KeyFileSettingsStore::keep_aside(Application& app, const std::string& path) {
  const std::string aside = path + ".damaged";
  if (app.damage == Application::Damage::Text)
    replace_file(aside, app.damaged_text, kCannotKeepAside);
  struct stat there {};
  if (app.damage == Application::Damage::Unreadable && lstat(path.c_str(), &there) == 0 &&
      there.st_dev == app.damaged_device && there.st_ino == app.damaged_inode) {
    // A second name for the file; the save then replaces only the first.
    g_unlink(aside.c_str());
    if (link(path.c_str(), aside.c_str()) != 0) throw system_error(kCannotKeepAside, aside);
  }
  app.damage = Application::Damage::None;
  app.damaged_text.clear();
}

}  // namespace platform
