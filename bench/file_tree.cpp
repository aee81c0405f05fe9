/*
 * Writes numbered files in order and makes each folder when the numbering reaches its first file,
 * so a given count yields the same names and texts.
 */
#include "file_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace bench {
namespace {

constexpr int kFilesPerFolder = 100;
constexpr int kFoldersPerParent = 10;
constexpr const char* kEndings[] = {"txt", "log", "dat", "cpp"};

void make_folder(const std::string& path) {
  // Ten subfolders share a parent and each asks for it again, so an existing folder is no failure.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
}

}  // namespace

void MakeFileTree(const std::string& root, int Files) {
  char name[64];
  std::string folder;
  for (int i = 0; i < Files; ++i) {
    // File 12345 falls in folder 123, which makes its path /d012/s3/file012345.log.
    const int folder_number = i / kFilesPerFolder;
    if (i % kFilesPerFolder == 0) {
      std::snprintf(name, sizeof name, "/d%03d", folder_number / kFoldersPerParent);
      make_folder(root + name);
      folder = root + name;
      std::snprintf(name, sizeof name, "/s%d", folder_number % kFoldersPerParent);
      folder += name;
      make_folder(folder);
    }
    std::snprintf(name, sizeof name, "/file%06d.%s", i, kEndings[i % 4]);
    const std::string path = folder + name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + std::strerror(errno));
    // The path already has its copy of the name, so the buffer can take the text. A multiple of
    // 100 is also one of 4, so the word lands only in .txt files.
    const int length = std::snprintf(name, sizeof name, "line %d of a generated file%s\n", i,
                                     i % 100 == 0 ? " with a needle" : "");
    const bool written = write(fd, name, length) == length;
    close(fd);
    if (!written) throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace bench
