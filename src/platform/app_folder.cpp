#include "platform/app_folder.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "config.h"
#include "platform/file_errors.h"

namespace platform {
namespace {

std::string executable_folder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw FileErrorFromErrno(error.value(), "/proc/self/exe");
  return exe.parent_path().string();
}

std::string per_user_folder() {
  std::string folder = std::string(g_get_user_cache_dir()) + "/" + std::string(config::kAppTitle);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) throw FileErrorFromErrno(errno, folder);
  return folder;
}

}  // namespace

std::string AppPath() {
  std::string folder = executable_folder();
  if (access(folder.c_str(), W_OK) == 0) return folder;
  return per_user_folder();
}

}  // namespace platform
