#include "history/history_store.h"

#include <glib.h>

#include <cstdint>

#include "config.h"

namespace history {
namespace {

const std::string kAppName(config::kAppTitle);
const std::string kSection = "Settings";
const std::string kCountKey = "MRUcount";

std::string entry_key(int index) { return "MRU " + NumberText(index); }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The leading number of Text with its blanks taken out, as C's number syntax spells it.
std::string leading_number(std::string_view Text) {
  std::string number;
  std::size_t at = 0;
  auto next = [&]() -> char {
    while (at < Text.size() && is_blank(Text[at])) ++at;
    return at < Text.size() ? Text[at] : '\0';
  };
  auto take = [&](char c) {
    number += c;
    ++at;
  };
  if (next() == '+' || next() == '-') take(next());
  bool digits = false;
  for (; is_digit(next()); digits = true) take(next());
  if (next() == '.') {
    take('.');
    for (; is_digit(next()); digits = true) take(next());
  }
  if (!digits) return "0";
  // An exponent counts only with its digits: "3 entries" is 3.
  if (next() == 'e' || next() == 'E' || next() == 'd' || next() == 'D') {
    std::string exponent = "e";
    ++at;
    if (next() == '+' || next() == '-') exponent += Text[at++];
    bool exponent_digits = false;
    for (; is_digit(next()); exponent_digits = true) exponent += Text[at++];
    if (exponent_digits) number += exponent;
  }
  return number;
}

}  // namespace

std::string NumberText(int Number) { return (Number < 0 ? "" : " ") + std::to_string(Number); }

double Val(std::string_view Text) { return g_ascii_strtod(leading_number(Text).c_str(), nullptr); }

void LoadHistory(platform::SettingsStore& Store, AddressList& List, bool& bUpdatingList) {
  const std::string count = Store.GetSetting(kAppName, kSection, kCountKey, "");
  if (count.empty()) return;
  // A damaged count cannot make start-up read keys without end.
  const double last = Val(count) - 1;
  for (int j = 0; j <= last && j < kMostEntriesKept; ++j) {
    const std::string entry = Store.GetSetting(kAppName, kSection, entry_key(j), "");
    if (!entry.empty()) List.append(entry);
  }
  if (!List.empty()) List.select(0);
  bUpdatingList = false;
}

void SaveHistory(const AddressList& List, platform::SettingsStore& Store) {
  int16_t saved = 0;
  for (std::size_t index = List.size(); index-- > 0;) {
    if (saved == kMostEntriesKept) break;
    const std::string_view entry = List.text(index);
    if (entry.empty()) continue;
    Store.SaveSetting(kAppName, kSection, entry_key(saved), std::string(entry));
    ++saved;
  }
  Store.SaveSetting(kAppName, kSection, kCountKey, NumberText(saved));
}

}  // namespace history
