#include "platform/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/name_pattern.h"
#include "platform/translation.h"

namespace platform {
namespace {

// Below this depth a folder stays open while its subfolders are searched; deeper folders are
// read through and closed first, so a very deep tree cannot use up the file descriptors.
constexpr size_t kOpenLevels = 48;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Non-blocking: a name swapped for a fifo between looking and opening must not stall the search.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A text looked for in a file's bytes, letter case ignored. Files are read in chunks; the
// tail of one chunk is kept in front of the next so that a match across them is found.
class ContainedText {
 public:
  explicit ContainedText(std::string_view text)
      : bytewise_(IsAscii(text) || !g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    if (bytewise_) {
      bytes_.assign(text);
      LowerAscii(bytes_.data(), bytes_.size());
      tail_ = bytes_.size() - 1;
      return;
    }
    for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at))
      characters_.push_back(g_unichar_tolower(g_utf8_get_char(at)));
    tail_ = characters_.size() * 4 - 1;  // four bytes at most to a character
  }

  size_t tail() const { return tail_; }

  // Lowers ASCII letters of data in place.
  bool is_in(char* data, size_t size) const {
    if (bytewise_) {
      LowerAscii(data, size);
      return memmem(data, size, bytes_.data(), bytes_.size()) != nullptr;
    }
    for (size_t start = 0; start < size; ++start)
      if (matches_at(data + start, data + size)) return true;
    return false;
  }

 private:
  bool matches_at(const char* at, const char* end) const {
    for (gunichar wanted : characters_) {
      if (at >= end) return false;
      const gunichar c = g_utf8_get_char_validated(at, end - at);
      if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
      if (g_unichar_tolower(c) != wanted) return false;
      at = g_utf8_next_char(at);
    }
    return true;
  }

  bool bytewise_;
  std::string bytes_;
  std::vector<gunichar> characters_;
  size_t tail_ = 0;
};

class Walker {
 public:
  Walker(const FileSearchCriteria& criteria, const std::atomic<bool>& stop, FoundItemSink& sink)
      : criteria_(criteria), stop_(stop), sink_(sink), names_(criteria.Named) {
    if (!criteria.ContainingText.empty()) {
      text_.emplace(criteria.ContainingText);
      buffer_.resize(text_->tail() + kContentChunkBytes);
    }
  }

  SearchEnd run() {
    path_ = criteria_.LookIn;
    while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
    const int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
      // Translators: the folder, then why it cannot be searched.
      throw FileSearchError(FormatText(_("Cannot search in %s: %s"), criteria_.LookIn.c_str(),
                                       std::strerror(errno)));
    return walk(fd, 0) ? SearchEnd::Finished : SearchEnd::Stopped;
  }

 private:
  enum class Verdict { No, Yes, Stopped };

  bool stopped() const { return stop_.load(std::memory_order_relaxed); }

  // Searches the open folder fd, whose path is path_, and closes it. False once stopped.
  bool walk(int fd, size_t depth) {
    struct stat folder{};
    if (fstat(fd, &folder) != 0 || is_ancestor(folder)) {
      close(fd);
      return true;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) {
      close(fd);
      return true;
    }
    ancestors_.emplace_back(folder.st_dev, folder.st_ino);
    std::vector<std::string> deeper;  // subfolders read after this folder is closed
    bool going = true;
    while (going) {
      const dirent* entry = readdir(dir);
      if (!entry) break;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      if (stopped()) {
        going = false;
        break;
      }
      const unsigned char type = entry_type(dirfd(dir), name, entry->d_type);
      going = look_at(dirfd(dir), name, type);
      if (!going || type != DT_DIR || !criteria_.IncludeSubfolders) continue;
      if (depth < kOpenLevels)
        going = descend(openat(dirfd(dir), name, kFolderFlags), name, depth);
      else
        deeper.emplace_back(name);
    }
    closedir(dir);
    for (const std::string& name : deeper) {
      if (!going) break;
      going = descend(open((path_ + '/' + name).c_str(), kFolderFlags), name.c_str(), depth);
    }
    ancestors_.pop_back();
    return going;
  }

  bool descend(int fd, const char* name, size_t depth) {
    if (fd < 0) return !stopped();  // a folder that cannot be opened is passed over
    const size_t length = path_.size();
    if (path_.back() != '/') path_ += '/';
    path_ += name;
    const bool going = walk(fd, depth + 1);
    path_.resize(length);
    return going;
  }

  // A bind mount can put a folder inside itself without any symlink.
  bool is_ancestor(const struct stat& folder) const {
    for (const auto& [device, inode] : ancestors_)
      if (device == folder.st_dev && inode == folder.st_ino) return true;
    return false;
  }

  static unsigned char entry_type(int dir_fd, const char* name, unsigned char type) {
    if (type != DT_UNKNOWN) return type;
    struct stat st{};
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return DT_UNKNOWN;
    if (S_ISDIR(st.st_mode)) return DT_DIR;
    if (S_ISREG(st.st_mode)) return DT_REG;
    if (S_ISLNK(st.st_mode)) return DT_LNK;
    return DT_UNKNOWN;
  }

  // False once stopped.
  bool look_at(int dir_fd, const char* name, unsigned char type) {
    ++counts_.LookedAt;
    Verdict verdict = names_.Matches(name) ? Verdict::Yes : Verdict::No;
    if (verdict == Verdict::Yes && text_)
      verdict = type == DT_REG ? contains_text(dir_fd, name) : Verdict::No;
    if (verdict == Verdict::Stopped) return false;
    if (verdict == Verdict::Yes) report(dir_fd, name);
    sink_.LookedAt(counts_);
    return true;
  }

  void report(int dir_fd, const char* name) {
    struct stat st{};
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;  // gone meanwhile
    ++counts_.Found;
    FoundItem item{name, path_, S_ISDIR(st.st_mode), S_ISDIR(st.st_mode) ? 0 : st.st_size,
                   st.st_mtim.tv_sec};
    sink_.Found(std::move(item), counts_);
  }

  Verdict contains_text(int dir_fd, const char* name) {
    const int fd = openat(dir_fd, name, kFileFlags);
    if (fd < 0) return Verdict::No;
    struct stat st{};
    Verdict verdict = Verdict::No;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
      verdict = read_for_text(fd);
    }
    close(fd);
    return verdict;
  }

  Verdict read_for_text(int fd) {
    const size_t tail = text_->tail();
    size_t kept = 0;
    for (;;) {
      if (stopped()) return Verdict::Stopped;
      const ssize_t got = read(fd, buffer_.data() + kept, kContentChunkBytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return Verdict::No;  // the end, or a file that cannot be read on
      const size_t size = kept + static_cast<size_t>(got);
      if (text_->is_in(buffer_.data(), size)) return Verdict::Yes;
      kept = std::min(tail, size);
      std::memmove(buffer_.data(), buffer_.data() + size - kept, kept);
    }
  }

  const FileSearchCriteria& criteria_;
  const std::atomic<bool>& stop_;
  FoundItemSink& sink_;
  const NamePattern names_;
  std::optional<ContainedText> text_;
  std::vector<char> buffer_;
  std::string path_;  // the folder being read
  std::vector<std::pair<dev_t, ino_t>> ancestors_;
  SearchCounts counts_;
};

}  // namespace

SearchEnd SearchFiles(const FileSearchCriteria& Criteria, const std::atomic<bool>& Stop,
                      FoundItemSink& Sink) {
  return Walker(Criteria, Stop, Sink).run();
}

}  // namespace platform
