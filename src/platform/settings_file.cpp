/*
 * Looks at the settings path with plain system calls and works out the names a save needs. The
 * identity that ReadRegularFile returns can be compared with a later IdentityAt to notice a
 * change. Damaged copies are recorded nowhere but in their file names, so naming the next one and
 * removing the oldest both start from a fresh scan of the folder.
 */
#include "platform/settings_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <map>

#include "platform/translation.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows on one path.
constexpr int kMostLinks = 40;
constexpr std::string_view kDamaged = ".damaged";

FileIdentity identity_of(const struct stat& st) {
  return {true,     st.st_mode & S_IFMT, st.st_dev,
          st.st_ino, st.st_size,         st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

FileFound unreadable(int error, const FileIdentity& identity) {
  return {FileFound::Kind::Unreadable, identity, {}, error};
}

bool read_all(int fd, std::string& contents) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
}

// The copies of the damaged file at path, by number: path.damaged is 0, path.damaged.N is N.
std::map<unsigned long long, std::string> damaged_copies(const std::string& path) {
  const fs::path file(path);
  const std::string prefix = file.filename().string() + std::string(kDamaged);
  std::map<unsigned long long, std::string> copies;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    std::string_view number = std::string_view(name).substr(prefix.size());
    unsigned long long n = 0;
    if (!number.empty()) {
      if (number[0] != '.' || number.size() == 1) continue;
      number.remove_prefix(1);
      const auto [end, failed] = std::from_chars(number.data(), number.data() + number.size(), n);
      // Copy 3 is .damaged.3; .damaged.3x, a number too large and .damaged.0 are passed over, the
      // last because 0 is the key of the plain .damaged.
      if (failed != std::errc() || end != number.data() + number.size() || n == 0) continue;
    }
    copies[n] = entry.path().string();
  }
  return copies;
}

}  // namespace

bool FileIdentity::regular() const { return type == S_IFREG; }

FileIdentity IdentityAt(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? identity_of(st) : FileIdentity{};
}

FileFound ReadRegularFile(const std::string& path) {
  struct stat st {};
  // Only ENOENT means missing, which a link to nothing gives too, as stat follows it; other
  // failures are unreadable.
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? FileFound{} : unreadable(errno, FileIdentity{});
  if (!S_ISREG(st.st_mode)) return {FileFound::Kind::NotRegular, identity_of(st), {}, 0};
  // O_NONBLOCK keeps this from waiting for a writer if a named pipe has taken the path since stat.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return unreadable(errno, identity_of(st));
  // Something else may have been put in its place between the look and the opening.
  FileFound found{FileFound::Kind::NotRegular, {}, {}, 0};
  if (fstat(fd, &st) == 0) found.identity = identity_of(st);
  if (found.identity.regular()) {
    found.kind = FileFound::Kind::Regular;
    // A failure part way drops what was read, and errno is taken before close can change it.
    if (!read_all(fd, found.contents)) found = unreadable(errno, found.identity);
  }
  close(fd);
  return found;
}

std::string KindName(mode_t type) {
  switch (type) {
    case S_IFDIR:
      // Translators: this and the next four are what may stand where the settings file
      // should be.
      return _("a folder");
    case S_IFIFO:
      return _("a named pipe");
    case S_IFSOCK:
      return _("a socket");
    case S_IFCHR:
    case S_IFBLK:
      return _("a device");
    default:
      return _("a file of an unknown kind");
  }
}

std::string FinalPath(const std::string& path, std::error_code& error) {
  fs::path final(path);
  // Forty links are followed, and the last round looks at where the fortieth leads; one link more
  // is an error.
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat st {};
    // A failed lstat ends the walk without an error, so a link to a file not made yet gives that
    // file's path.
    if (lstat(final.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      error.clear();
      return final.string();
    }
    const fs::path target = fs::read_symlink(final, error);
    if (error) return path;
    // An absolute target replaces the folder; a relative one starts from it, so /a/s pointing to
    // ../b/s gives /a/../b/s.
    final = final.parent_path() / target;
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return path;
}

std::string NextDamagedCopy(const std::string& path) {
  const auto copies = damaged_copies(path);
  if (copies.empty()) return path + std::string(kDamaged);
  return path + std::string(kDamaged) + "." + std::to_string(copies.rbegin()->first + 1);
}

void RemoveOldDamagedCopies(const std::string& path, int kept) {
  auto copies = damaged_copies(path);
  // The map is ordered by number, so the first is the oldest: of 0, 2 and 5 with kept 1, only 5
  // stays. Each round erases an entry even if unlink fails, so the loop ends.
  while (copies.size() > static_cast<std::size_t>(std::max(kept, 0))) {
    unlink(copies.begin()->second.c_str());
    copies.erase(copies.begin());
  }
}

FolderLock::FolderLock(const std::string& folder)
    : fd_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) return;
  // Waits for another holder to let go and tries again after a signal; another failure ends the
  // loop with no lock held.
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  // Closing lets the lock go.
  if (fd_ >= 0) close(fd_);
}

}  // namespace platform
