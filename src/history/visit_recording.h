// Visit recording: each completed navigation puts the browser's location into the address
// list, once, and selects it there.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "history/address_list.h"

namespace history {

// SourceString with every occurrence of ReplaceThis, left to right and not overlapping,
// replaced by WithThis. An empty ReplaceThis changes nothing.
std::string ReplaceAll(const std::string& SourceString, const std::string& ReplaceThis,
                       const std::string& WithThis);

// The address list entry for a location, or nothing for an "about:" location. "%20"
// becomes a space; "http://" is dropped, a local file URI becomes its path, and every other
// location is kept whole, so that each entry still leads back to its page.
std::optional<std::string> EntryText(const std::string& Location);

// Answers Brow's NavigateComplete2: records the location that LocationURL reads in List,
// then shows the page's name, read by LocationName once the entry is selected, through
// SetCaption. A step that fails, a read among them, is passed over; bUpdatingList is True
// while this runs, so the address box's nested Click does nothing, and False afterwards.
void on_Brow_NavigateComplete2(const std::function<std::string()>& LocationURL,
                               const std::function<std::string()>& LocationName,
                               AddressList& List, bool& bUpdatingList,
                               const std::function<void(const std::string&)>& SetCaption);

// Answers Brow's TitleChange: a name learned after the visit was recorded changes the
// caption, and nothing else, for a location that is recorded. A step that fails, a read
// among them, is passed over.
void on_Brow_TitleChange(const std::function<std::string()>& LocationURL,
                         const std::function<std::string()>& LocationName,
                         const std::function<void(const std::string&)>& SetCaption);

}  // namespace history
