// ReplaceAll against the rule done by hand: scan from the left, and wherever ReplaceThis
// stands, write WithThis and go on after it; elsewhere copy one byte.
//
// Input: ReplaceThis on the first line, WithThis on the second, SourceString after that.
#include <cstdint>
#include <string>

#include "check.h"
#include "history/visit_recording.h"

namespace {

std::string reference(const std::string& source, const std::string& pattern,
                      const std::string& with, std::size_t& occurrences) {
  occurrences = 0;
  if (pattern.empty()) return source;
  std::string result;
  for (std::size_t at = 0; at < source.size();) {
    if (source.compare(at, pattern.size(), pattern) == 0) {
      result += with;
      at += pattern.size();
      ++occurrences;
    } else {
      result += source[at++];
    }
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = fuzzing::split_lines<2>({reinterpret_cast<const char*>(data), size});
  const std::string ReplaceThis(lines.first[0]), WithThis(lines.first[1]),
      SourceString(lines.rest);
  const std::string replaced = history::ReplaceAll(SourceString, ReplaceThis, WithThis);

  std::size_t occurrences = 0;
  fuzzing::check(replaced == reference(SourceString, ReplaceThis, WithThis, occurrences),
                 "the same text as the scan by hand");
  fuzzing::check(replaced.size() + occurrences * ReplaceThis.size() ==
                     SourceString.size() + occurrences * WithThis.size(),
                 "each occurrence traded for WithThis");
  return 0;
}
