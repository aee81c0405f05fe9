#include "browser/web_context.h"

#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/engine_folders.h"
#include "config.h"
#include "platform/translation.h"

namespace browser {
namespace {

constexpr guint kMemoryLimitCapMiB = 2048;

// A page's process is ended once it uses a quarter of the machine's memory, 2 GiB at most,
// looked at every second: a page that takes memory as fast as it can is ended before the
// machine runs short, and the program and its other pages go on.
std::unique_ptr<WebKitMemoryPressureSettings, decltype(&webkit_memory_pressure_settings_free)>
memory_pressure_settings() {
  const unsigned long long memory = static_cast<unsigned long long>(sysconf(_SC_PHYS_PAGES)) *
                                    static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
  std::unique_ptr<WebKitMemoryPressureSettings, decltype(&webkit_memory_pressure_settings_free)>
      settings(webkit_memory_pressure_settings_new(), &webkit_memory_pressure_settings_free);
  webkit_memory_pressure_settings_set_memory_limit(
      settings.get(), static_cast<guint>(std::min<unsigned long long>(memory / 4 >> 20,
                                                                      kMemoryLimitCapMiB)));
  webkit_memory_pressure_settings_set_kill_threshold(settings.get(), 1.0);
  webkit_memory_pressure_settings_set_poll_interval(settings.get(), 1.0);
  return settings;
}

// Where the engine kept websites' data before the program gave it a folder: under the
// program's executable name. It is carried over once, so that sites find what they stored.
void carry_over_earlier_folder(const char* base, const std::string& folder) {
  const gchar* name = g_get_prgname();
  if (!name) return;
  const std::string earlier = std::string(base) + "/" + name;
  if (g_file_test(folder.c_str(), G_FILE_TEST_EXISTS) ||
      !g_file_test(earlier.c_str(), G_FILE_TEST_IS_DIR))
    return;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
  std::filesystem::rename(earlier, folder, ignored);
}

std::string quillmere_folder(const char* base) {
  const std::string folder =
      std::string(base) + "/" + std::string(config::kAppTitle) + "/website-data";
  carry_over_earlier_folder(base, folder);
  return folder;
}

void say_data_is_not_kept(const std::vector<std::string>& folders) {
  std::string list;
  for (const std::string& folder : folders) list += (list.empty() ? "" : ", ") + folder;
  // Translators: the program's name, then the folders it cannot use, each with the reason.
  g_printerr(_("%s cannot use %s: what websites store on this computer is kept only until it "
               "closes.\n"),
             std::string(config::kAppTitle).c_str(), list.c_str());
}

WebKitWebsiteDataManager* website_data_manager() {
  std::vector<std::string> unusable = UnusableUserFolders();
  const std::string cache = quillmere_folder(g_get_user_cache_dir());
  const std::string data = quillmere_folder(g_get_user_data_dir());
  if (unusable.empty())
    for (const std::string& folder : {cache, data})
      if (std::string reason; !MakeUsableFolder(folder, reason))
        unusable.push_back(folder + " (" + reason + ")");
  if (unusable.empty())
    return webkit_website_data_manager_new("base-cache-directory", cache.c_str(),
                                           "base-data-directory", data.c_str(), nullptr);
  say_data_is_not_kept(unusable);
  return webkit_website_data_manager_new_ephemeral();
}

}  // namespace

WebKitWebContext* NewWebContext() {
  WebKitWebsiteDataManager* data = website_data_manager();
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager",
                                                  data, "memory-pressure-settings",
                                                  memory_pressure_settings().get(), nullptr));
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  return context;
}

}  // namespace browser
