// Location to entry text against the rule done by hand, and each entry leading back to the
// location it came from.
#include <cstdint>
#include <optional>
#include <string>

#include "check.h"
#include "history/visit_recording.h"

namespace {

using fuzzing::check;

bool begins(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

std::string spaces_for_escapes(const std::string& text) {
  std::string result;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text.compare(at, 3, "%20") == 0) {
      result += ' ';
      at += 2;
    } else {
      result += text[at];
    }
  }
  return result;
}

std::optional<std::string> reference(const std::string& location) {
  if (begins(location, "about:")) return std::nullopt;
  const std::string text = spaces_for_escapes(location);
  if (begins(text, "http://")) return text.substr(7);
  if (begins(text, "file:///")) return text.substr(7);
  if (begins(text, "file://localhost/")) return text.substr(16);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string Location(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> entry = history::EntryText(Location);
  check(entry == reference(Location), "the entry the rule gives");
  if (!entry) return 0;
  // Put back what was taken off, and the location is there again, its escapes aside.
  const std::string back = spaces_for_escapes(Location);
  check(back == *entry || back == "http://" + *entry || back == "file://" + *entry ||
            back == "file://localhost" + *entry,
        "the entry leads back to its location");
  return 0;
}
