#include "platform/key_file_text.h"

#include <memory>
#include <string>

namespace platform {
namespace {

using GCharPtr = std::unique_ptr<gchar, decltype(&g_free)>;
using KeyFile = std::unique_ptr<GKeyFile, decltype(&g_key_file_free)>;

constexpr GKeyFileFlags kFlags =
    GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What the key file parser passes over at the start of a line.
constexpr char kBlanks[] = " \t\n\v\f\r";

// Text with every byte that is not part of a UTF-8 character, NUL included, replaced by
// U+FFFD.
std::string repaired_utf8(std::string_view text) {
  const GCharPtr repaired(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())),
                          &g_free);
  return repaired.get();
}

// Carriage returns that end a line belong to its line end, as a last line cut short of its
// line feed does. The key file parser takes one of them off and the writer puts none back,
// so a value kept as it was read would lose one at every save.
void with_plain_line_ends(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != '\r') {
      plain += text[at++];
      continue;
    }
    // The text ends with a line feed, so every run of carriage returns ends before it.
    const std::size_t run_end = text.find_first_not_of('\r', at);
    if (text[run_end] != '\n') plain.append(text, at, run_end - at);
    at = run_end;
  }
  text = std::move(plain);
}

bool load(GKeyFile* values, const std::string& text) {
  return g_key_file_load_from_data(values, text.data(), text.size(), kFlags, nullptr);
}

// The text parsed on its own; nothing if the parser refuses it.
KeyFile parsed(const std::string& text) {
  KeyFile scratch(g_key_file_new(), &g_key_file_free);
  if (!load(scratch.get(), text)) scratch.reset();
  return scratch;
}

// The group a header line names; empty if the line is no sound header.
std::string header_group(const std::string& line) {
  const KeyFile header = parsed(line);
  if (!header) return {};
  const GCharPtr name(g_key_file_get_start_group(header.get()), &g_free);
  return name ? name.get() : "";
}

// The lines of text, which ends with a line feed, that the parser takes one by one: blank
// lines and comments, sound group headers, and sound keys under a sound header. A key is
// tried in a group like its own: the parser checks an "Encoding" key only in the first.
std::string readable_lines(std::string_view text) {
  std::string kept;
  std::string first_group;
  std::string group;
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = text.find('\n', from) + 1;
    const std::string line(text.substr(from, end - from));
    from = end;
    const std::size_t first = line.find_first_not_of(kBlanks);
    bool readable = first == std::string::npos || line[first] == '#';
    if (!readable && line[first] == '[') {
      group = header_group(line);
      if (first_group.empty()) first_group = group;
      readable = !group.empty();
    } else if (!readable && !group.empty()) {
      readable = parsed(group == first_group ? "[g]\n" + line : "[g]\n[h]\n" + line) != nullptr;
    }
    if (readable) kept += line;
  }
  return kept;
}

}  // namespace

bool ReadKeyFileText(std::string_view text, GKeyFile* values) {
  const bool utf8 = g_utf8_validate_len(text.data(), text.size(), nullptr);
  std::string readable = utf8 ? std::string(text) : repaired_utf8(text);
  const bool marked = readable.starts_with(kByteOrderMark);
  if (marked) readable.erase(0, kByteOrderMark.size());
  with_plain_line_ends(readable);
  if (load(values, readable)) return utf8 && !marked;
  if (!load(values, readable_lines(readable))) load(values, "");
  return false;
}

}  // namespace platform
