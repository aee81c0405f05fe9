// Any text given to Navigate: never a crash, never a script, and what is loaded is an
// address the engine understands as it stands.
#include <cstdint>
#include <string>
#include <string_view>

#include "browser/address_rules.h"
#include "check.h"

namespace {

using browser::ResolveAddress;
using Kind = browser::ResolvedAddress::Kind;
using fuzzing::check;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string address(reinterpret_cast<const char*>(data), size);
  const auto resolved = ResolveAddress(address);
  const std::string folded = lower(address);

  switch (resolved.kind) {
    case Kind::AboutPage: {
      // The address as given, or trimmed; shown as it stands.
      check(address.find(resolved.target) != std::string::npos);
      check(browser::IsAboutPageAddress(resolved.target));
      const auto again = ResolveAddress(resolved.target);
      check(again.kind == Kind::AboutPage && again.target == resolved.target);
      break;
    }
    case Kind::Load: {
      const std::string target = lower(resolved.target);
      check(!target.empty());
      check(!target.starts_with("javascript:"));
      check(target.find_first_of(" \t\r\n") != 0);
      check(target.find_last_of(" \t\r\n") != target.size() - 1 || target.size() == 0);
      check(target.starts_with("http:") || target.starts_with("https:") ||
            target.starts_with("file:") || target.starts_with("data:") ||
            target == "about:blank" || target.find("://") != std::string::npos);
      // What was resolved once stays as it is.
      const auto again = ResolveAddress(resolved.target);
      check(again.kind == Kind::Load && again.target == resolved.target);
      break;
    }
    case Kind::Nothing: {
      // Only blanks, a script, or a path that is no file name at all load nothing.
      const auto first = folded.find_first_not_of(" \t\r\n");
      const std::string_view trimmed =
          first == std::string::npos ? std::string_view() : std::string_view(folded).substr(first);
      check(trimmed.empty() || trimmed.starts_with("javascript:") || trimmed.starts_with('/') ||
            trimmed.starts_with("~/"));
      break;
    }
  }
  return 0;
}
