// The settings file on disk, apart from its text: what stands at its path and whether that
// changed, the file a save replaces, the copies of damaged files kept aside, and the lock
// that keeps the saves of two copies of the program apart.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <system_error>

namespace platform {

// What stood at a path when it was looked at, symbolic links followed: enough to tell
// whether it has been replaced or written since.
struct FileIdentity {
  bool exists = false;
  mode_t type = 0;  // the S_IFMT bits
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;

  bool regular() const;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityAt(const std::string& path);

struct FileFound {
  enum class Kind { Missing, Regular, NotRegular, Unreadable } kind = Kind::Missing;
  FileIdentity identity;
  std::string contents;  // of a regular file
  int error = 0;         // why an unreadable one could not be read
};

// Looks at path, following links, and reads it only when it is a regular file: a folder, a
// named pipe, a socket or a device is never read, so nothing found there can block.
FileFound ReadRegularFile(const std::string& path);

// What a file that is not a regular one is, for a person: "a folder", "a named pipe"...
std::string KindName(mode_t type);

// The file that a save of path replaces: path itself, or, when path is a symbolic link,
// the file at the end of its links, which need not exist yet.
std::string FinalPath(const std::string& path, std::error_code& error);

// The name for the next copy of the damaged file at path: path.damaged, then path.damaged.1,
// .2 and on, each after the highest there is, so that no earlier copy is ever replaced.
std::string NextDamagedCopy(const std::string& path);

// Removes every copy of the damaged file at path but the newest `kept`.
void RemoveOldDamagedCopies(const std::string& path, int kept);

// An advisory lock on a folder, held while it lives. Every copy of the program takes it
// around a save, so that one copy's save never comes between another's look at the file
// and its write. A folder that cannot be locked is saved into unlocked.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace platform
