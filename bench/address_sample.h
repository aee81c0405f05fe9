// Address list entries as visit recording leaves them, for measuring the history at scale:
// hosts with paths (from http), whole https addresses and local file paths, all different.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "history/address_list.h"

namespace bench {

// Entry number Index of the sample; no two are equal, none begins with kNoMatchText.
std::string SampleAddress(std::size_t Index);

// A list of the first Count sample entries.
void FillAddressList(history::AddressList& List, std::size_t Count);

// The summed length of the first Count sample entries, in bytes.
std::size_t SampleTextBytes(std::size_t Count);

// Typed text that begins like many entries and matches none: every entry is looked at.
inline constexpr char kNoMatchText[] = "www.site-nomatch";

}  // namespace bench
