// A generated tree of files for measuring searches: 100 files to a folder, ten folders to a
// parent, names with four kinds of ending, and a short text in each file.
#pragma once

#include <string>

namespace bench {

// Every hundredth file holds this word.
inline constexpr char kTreeWord[] = "needle";

// Fills root (which must exist) with Files files; throws std::runtime_error when it cannot.
void MakeFileTree(const std::string& root, int Files);

}  // namespace bench
