#include "history/history_store.h"

#include <glib.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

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

// The texts a save writes, in the order of their keys: the list's non-empty entries from
// its last one up, then those of another copy's history that the list lacks, once each, as
// many as the limit leaves room for.
std::vector<std::string_view> saved_entries(const AddressList& List, const AddressList* Stored) {
  constexpr auto kKept = static_cast<std::size_t>(kMostEntriesKept);
  std::vector<std::string_view> entries;
  for (std::size_t index = List.size(); index-- > 0 && entries.size() < kKept;)
    if (!List.text(index).empty()) entries.push_back(List.text(index));
  if (!Stored) return entries;
  std::unordered_set<std::string_view> known;
  for (std::size_t index = 0; index < List.size(); ++index) known.insert(List.text(index));
  for (std::size_t index = 0; index < Stored->size() && entries.size() < kKept; ++index)
    if (known.insert(Stored->text(index)).second) entries.push_back(Stored->text(index));
  return entries;
}

void write_entries(const std::vector<std::string_view>& entries, platform::SettingsStore& Store) {
  int16_t saved = 0;
  for (const std::string_view entry : entries)
    Store.SaveSetting(kAppName, kSection, entry_key(saved++), std::string(entry));
  Store.SaveSetting(kAppName, kSection, kCountKey, NumberText(saved));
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
  write_entries(saved_entries(List, nullptr), Store);
}

void SaveHistory(const AddressList& List, const AddressList& Stored,
                 platform::SettingsStore& Store) {
  write_entries(saved_entries(List, &Stored), Store);
}

void CommitHistory(const AddressList& List, platform::SettingsStore& Store) {
  Store.Commit([&](platform::SettingsStore* stored_by_another) {
    if (!stored_by_another) return SaveHistory(List, Store);
    AddressList stored;
    bool updating = true;
    LoadHistory(*stored_by_another, stored, updating);
    SaveHistory(List, stored, Store);
  });
}

}  // namespace history
