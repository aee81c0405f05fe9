// Helpers for tests that search a tree of files: a file far too large to read through in a
// test, and a look at whether this process holds a file open.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing_support {

// A file with a hole of Size bytes: it takes no space, but reading it takes minutes.
inline void write_sparse_file(const std::string& path, off_t size) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ftruncate(fd, size) != 0) throw std::runtime_error("cannot make " + path);
  close(fd);
}

// True when some thread of this process has the file open.
inline bool is_open_here(const std::string& path) {
  char real[PATH_MAX];
  if (!realpath(path.c_str(), real)) return false;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return false;
  bool open_here = false;
  while (const dirent* entry = readdir(fds)) {
    char target[PATH_MAX];
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    if (length > 0 && std::string(real) == std::string(target, static_cast<size_t>(length))) open_here = true;
  }
  closedir(fds);
  return open_here;
}

}  // namespace testing_support
