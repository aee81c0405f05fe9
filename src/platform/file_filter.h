// The filter list of a file dialog, written as "description|patterns|description|patterns",
// the patterns of one entry separated by semicolons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FileFilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // as written: "*.htm", "*.*"
  bool operator==(const FileFilterEntry&) const = default;
};

// The entries of Filter in order. Blanks around a pattern are dropped, and so are empty
// patterns; a last description with no patterns after it is no entry.
std::vector<FileFilterEntry> ParseFilter(std::string_view Filter);

// A filter pattern as a glob that matches file names the way the pattern is meant: without
// regard to letter case, with "*.*" standing for every file, dotted or not.
std::string FileNameGlob(std::string_view pattern);

}  // namespace platform
