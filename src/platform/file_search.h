// Finding files and folders by name and by the text they contain, below one folder.
// Runs on whatever thread calls it; FileSearchJob runs it on a thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

struct FileSearchCriteria {
  std::string Named;           // name patterns (see NamePattern); empty finds every name
  std::string ContainingText;  // letter case ignored; empty leaves it to the names
  std::string LookIn;          // the folder to search; a symlink here is followed
  bool IncludeSubfolders = true;
};

struct FoundItem {
  std::string Name;
  std::string Folder;  // the folder that holds it
  bool IsFolder = false;
  int64_t Size = 0;      // bytes; 0 for a folder
  int64_t Modified = 0;  // seconds since 1970-01-01 UTC
};

struct SearchCounts {
  uint64_t LookedAt = 0;  // entries looked at so far, found or not
  uint64_t Found = 0;
};

class FileSearchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a search sends what it finds; called on the searching thread.
class FoundItemSink {
 public:
  virtual void Found(FoundItem&& Item, const SearchCounts& Counts) = 0;
  // After every entry looked at, found or not: a place to show progress.
  virtual void LookedAt(const SearchCounts& Counts) = 0;

 protected:
  ~FoundItemSink() = default;
};

enum class SearchEnd { Finished, Stopped };

// Files are read this many bytes at a time for their text.
inline constexpr size_t kContentChunkBytes = 64 * 1024;

// Looks at every entry below Criteria.LookIn (and its subfolders when asked) and sends each
// one that matches to Sink. Symlinks are reported by their own name but never entered or
// read; folders and files that cannot be read are passed over. Stop is read between entries
// and between chunks of a file, so setting it ends the search almost at once. Throws
// FileSearchError when LookIn itself cannot be read as a folder.
SearchEnd SearchFiles(const FileSearchCriteria& Criteria, const std::atomic<bool>& Stop,
                      FoundItemSink& Sink);

}  // namespace platform
