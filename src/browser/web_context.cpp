#include "browser/web_context.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "config.h"

namespace browser {
namespace {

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

WebKitWebsiteDataManager* website_data_manager() {
  const std::string cache = quillmere_folder(g_get_user_cache_dir());
  const std::string data = quillmere_folder(g_get_user_data_dir());
  return webkit_website_data_manager_new("base-cache-directory", cache.c_str(),
                                         "base-data-directory", data.c_str(), nullptr);
}

}  // namespace

WebKitWebContext* NewWebContext() {
  WebKitWebsiteDataManager* data = website_data_manager();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  return context;
}

}  // namespace browser
