#include "platform/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

bool parent_folder_exists(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat st{};
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

FileError FileErrorFromErrno(int error, const std::string& Path) {
  switch (error) {
    case ENOENT:
      if (parent_folder_exists(Path)) return {kErrFileNotFound, "File not found"};
      return {kErrPathNotFound, "Path not found"};
    case ENOTDIR:
      return {kErrPathNotFound, "Path not found"};
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return {kErrDeviceUnavailable, "Device unavailable"};
    case EACCES:
    case EPERM:
      return {kErrPathFileAccess, "Path/File access error"};
    case ENAMETOOLONG:
    case ELOOP:
      return {kErrBadFileName, "Bad file name or number"};
    case EIO:
      return {kErrDeviceIO, "Device I/O error"};
    default:
      return {kErrPathFileAccess, std::strerror(error)};
  }
}

void FileDateTime(const std::string& PathName) {
  struct stat st{};
  if (stat(PathName.c_str(), &st) != 0) throw FileErrorFromErrno(errno, PathName);
}

}  // namespace platform
