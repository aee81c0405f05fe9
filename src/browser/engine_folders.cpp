#include "browser/engine_folders.h"

#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "config.h"

namespace browser {
namespace {

std::vector<std::string>& unusable() {
  static std::vector<std::string> folders;
  return folders;
}

// The folder GLib will answer for variable, found as GLib finds it, without asking GLib:
// GLib keeps its first answer, and the variable may yet have to change.
std::string user_folder(const char* variable, const char* under_home) {
  const char* set = g_getenv(variable);
  if (set && *set) return set;
  gchar* built = g_build_filename(g_get_home_dir(), under_home, nullptr);
  std::string folder = built;
  g_free(built);
  return folder;
}

// The private folder whose subfolders replace the user's folders that cannot be used; it
// is removed when the program ends. Empty when not even it can be made.
class ReplacementRoot {
 public:
  ReplacementRoot() {
    gchar* made = g_dir_make_tmp("quillmere-XXXXXX", nullptr);
    if (made) path_ = made;
    g_free(made);
  }
  ~ReplacementRoot() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& replacement_root() {
  static const ReplacementRoot root;
  return root.path();
}

void settle(const char* variable, const std::string& folder, const char* replacement_name) {
  std::string reason;
  if (MakeUsableFolder(folder, reason)) return;
  unusable().push_back(folder + " (" + reason + ")");
  if (replacement_root().empty()) return;
  const std::string replacement = replacement_root() + "/" + replacement_name;
  if (MakeUsableFolder(replacement, reason)) g_setenv(variable, replacement.c_str(), TRUE);
}

// Told nothing, the sandbox binds the whole cache folder for the registry's sake, the per-user
// start page's folder and other programs' caches with it; told a registry, only its folder.
// A registry the user chose stands.
void give_gstreamer_registry_a_folder() {
  if (g_getenv("GST_REGISTRY") || g_getenv("GST_REGISTRY_1_0")) return;
  const std::string folder = user_folder("XDG_CACHE_HOME", ".cache") + "/" +
                             std::string(config::kAppTitle) + "/gstreamer-1.0";
  std::string reason;
  if (MakeUsableFolder(folder, reason))
    g_setenv("GST_REGISTRY", (folder + "/registry.bin").c_str(), TRUE);
}

}  // namespace

bool MakeUsableFolder(const std::string& folder, std::string& reason) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) == 0 && access(folder.c_str(), W_OK | X_OK) == 0)
    return true;
  reason = g_strerror(errno);
  return false;
}

void PrepareEngineFolders() {
  settle("XDG_CACHE_HOME", user_folder("XDG_CACHE_HOME", ".cache"), "cache");
  settle("XDG_DATA_HOME", user_folder("XDG_DATA_HOME", ".local/share"), "data");
  // Where it is not set, GLib gives the cache folder, settled above.
  if (const char* runtime = g_getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    settle("XDG_RUNTIME_DIR", runtime, "runtime");
  give_gstreamer_registry_a_folder();
}

const std::vector<std::string>& UnusableUserFolders() { return unusable(); }

}  // namespace browser
