/*
 * Maps errno values from failed file calls to numbered FileErrors, several related codes sharing
 * one number and translated text. FileDateTime uses the mapping itself: it returns quietly when
 * stat succeeds and throws the mapped error otherwise.
 */
#include "platform/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/translation.h"

namespace platform {
namespace {

bool parent_folder_exists(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // The slash stays in the parent, so "/x" gives "/" and not an empty path; "a/b" gives "a/", and
  // a bare name is looked for in the current folder.
  const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat st{};
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileError FileErrorFromErrno(int error, const std::string& Path) {
  switch (error) {
    // ENOENT alone does not tell a missing file from a missing folder, so the parent is checked to
    // choose between 53 and 76.
    case ENOENT:
      // Translators: this and the next four are the standard texts of file errors, each shown
      // after its number.
      if (parent_folder_exists(Path)) return {kErrFileNotFound, _("File not found")};
      return {kErrPathNotFound, _("Path not found")};
    case ENOTDIR:
      return {kErrPathNotFound, _("Path not found")};
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return {kErrDeviceUnavailable, _("Device unavailable")};
    case EACCES:
    case EPERM:
      return {kErrPathFileAccess, _("Path/File access error")};
    case ENAMETOOLONG:
    case ELOOP:
      return {kErrBadFileName, _("Bad file name or number")};
    case EIO:
      return {kErrDeviceIO, _("Device I/O error")};
    default:
      // Codes without a case of their own share number 75 but keep the system's own text.
      return {kErrPathFileAccess, std::strerror(error)};
  }
}

void FileDateTime(const std::string& PathName) {
  struct stat st{};
  if (stat(PathName.c_str(), &st) != 0) throw FileErrorFromErrno(errno, PathName);
}

}  // namespace platform
