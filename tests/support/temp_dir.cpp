#include "temp_dir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

void remove_folder(const std::string& path) {
  std::error_code ignored;
  // Folders a test made unreadable must be opened again before they can be removed.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    std::filesystem::permissions(
        it->path(), std::filesystem::perms::owner_all,
        std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
  std::filesystem::remove_all(path, ignored);
}

// The folders of this process still in use. A death test's child ends by exit(), which
// destroys no TempDir of the test's, but does destroy this, which removes what is left.
class Folders {
 public:
  ~Folders() {
    for (const auto& [owner, path] : open_)
      if (owner == getpid()) remove_folder(path);
  }
  void add(const std::string& path) {
    const std::lock_guard lock(mutex_);
    open_.emplace_back(getpid(), path);
  }
  void remove(const std::string& path) {
    const std::lock_guard lock(mutex_);
    std::erase_if(open_, [&](const auto& folder) { return folder.second == path; });
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<pid_t, std::string>> open_;  // with the process that made each
};

Folders& folders() {
  static Folders instance;
  return instance;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillmere-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  path_ = pattern;
  folders().add(path_);
}

TempDir::~TempDir() {
  remove_folder(path_);
  folders().remove(path_);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_support
