#include "platform/app_folder.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "config.h"
#include "platform/file_errors.h"
#include "platform/translation.h"

namespace platform {
namespace {

std::string executable_folder() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw FileErrorFromErrno(error.value(), "/proc/self/exe");
  return exe.parent_path().string();
}

// The start page is loaded from here at every start, so nobody else may be able to put one
// there.
void refuse_if_others_may_write(const std::string& folder) {
  struct stat st{};
  if (stat(folder.c_str(), &st) != 0) throw FileErrorFromErrno(errno, folder);
  const char* why = st.st_uid != geteuid()              ? _("it belongs to another user")
                    : (st.st_mode & (S_IWGRP | S_IWOTH)) ? _("other users may write to it")
                                                         : nullptr;
  if (why)
    throw FileError(kErrPathFileAccess,
                    // Translators: the program's name, the folder, then one of the two
                    // reasons above.
                    FormatText(_("%s does not write its start page into %s: %s."),
                               std::string(config::kAppTitle).c_str(), folder.c_str(), why));
}

std::string per_user_folder() {
  std::string folder =
      std::string(g_get_user_runtime_dir()) + "/" + std::string(config::kAppTitle);
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) throw FileErrorFromErrno(errno, folder);
  refuse_if_others_may_write(folder);
  return folder;
}

}  // namespace

std::string AppPath() {
  std::string folder = executable_folder();
  if (access(folder.c_str(), W_OK) == 0) return folder;
  return per_user_folder();
}

}  // namespace platform
