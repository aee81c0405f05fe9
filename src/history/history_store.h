// The address history in the settings store: loaded into the address list at start-up,
// saved from it at shut-down and soon after each new visit.
#pragma once

#include <string>
#include <string_view>

#include "history/address_list.h"
#include "platform/settings_store.h"

namespace history {

// At most this many entries are saved, and at most this many entry keys are read.
inline constexpr int kMostEntriesKept = 100;

// A number as its text: a blank in the place of the sign, then the digits (" 3").
std::string NumberText(int Number);

// The value of the leading numeric part of Text, blanks ignored; 0 when there is none.
double Val(std::string_view Text);

// Appends the stored entries to List. Without a stored count nothing happens and
// bUpdatingList stays as it is; with one, entry 0 is selected (if there is one) and
// bUpdatingList becomes False.
void LoadHistory(platform::SettingsStore& Store, AddressList& List, bool& bUpdatingList);

// Writes the non-empty entries, the last one first, then their count. The caller commits.
void SaveHistory(const AddressList& List, platform::SettingsStore& Store);

// Writes what SaveHistory writes, followed by the entries of Stored (another copy's
// history, as the next start would load it) that List lacks, in their order and once each,
// as many as the limit leaves room for. The caller commits.
void SaveHistory(const AddressList& List, const AddressList& Stored,
                 platform::SettingsStore& Store);

// Saves List and commits. Alone, this writes what SaveHistory writes; when another copy of
// the program has stored its history since this one read the store, that history's entries
// are kept after List's own.
void CommitHistory(const AddressList& List, platform::SettingsStore& Store);

}  // namespace history
