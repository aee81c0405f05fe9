// What the fuzz targets share: a broken expectation ends the run the way a crash does, so
// that libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

inline void check(bool holds, const char* expectation = "an expectation") {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", expectation);
  std::abort();
}

// The input as lines: the first `count` pieces up to a line feed each, then the rest whole.
template <std::size_t count>
struct Lines {
  std::string_view first[count];
  std::string_view rest;
};

template <std::size_t count>
Lines<count> split_lines(std::string_view input) {
  Lines<count> lines;
  for (std::string_view& line : lines.first) {
    const std::size_t end = input.find('\n');
    line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  lines.rest = input;
  return lines;
}

}  // namespace fuzzing
