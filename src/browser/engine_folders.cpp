#include "browser/engine_folders.h"

#include <glib.h>

#include <string>

#include "config.h"

namespace browser {
namespace {

// Told nothing, the sandbox binds the whole cache folder for the registry's sake, the per-user
// start page's folder and other programs' caches with it; told a registry, only its folder.
// A registry the user chose stands.
void give_gstreamer_registry_a_folder() {
  if (g_getenv("GST_REGISTRY") || g_getenv("GST_REGISTRY_1_0")) return;
  const std::string folder = std::string(g_get_user_cache_dir()) + "/" +
                             std::string(config::kAppTitle) + "/gstreamer-1.0";
  if (g_mkdir_with_parents(folder.c_str(), 0700) == 0)
    g_setenv("GST_REGISTRY", (folder + "/registry.bin").c_str(), TRUE);
}

}  // namespace

void PrepareEngineFolders() { give_gstreamer_registry_a_folder(); }

}  // namespace browser
