/*
 * Turns a finished navigation into an address list entry and a window caption. EntryText shortens
 * the location or rejects it, record selects the matching entry or appends one, and the caption is
 * set last. Reading, recording and captioning fail separately, so an entry that cannot be recorded
 * still lets the caption change. A later title change uses EntryText merely as a test and leaves
 * the list alone.
 */
#include "history/visit_recording.h"

namespace history {
namespace {

// Sets the flag for as long as it lives, and clears it however the handler ends.
class UpdatingList {
 public:
  explicit UpdatingList(bool& flag) : flag_(flag) { flag_ = true; }
  ~UpdatingList() { flag_ = false; }
  UpdatingList(const UpdatingList&) = delete;
  UpdatingList& operator=(const UpdatingList&) = delete;

 private:
  bool& flag_;
};

// The local path of a file URI, or nothing when it names another host.
std::optional<std::string> local_path(const std::string& uri) {
  for (const std::string_view prefix : {"file://", "file://localhost"}) {
    if (uri.size() > prefix.size() && uri.compare(0, prefix.size(), prefix) == 0 &&
        uri[prefix.size()] == '/')
      return uri.substr(prefix.size());
  }
  return std::nullopt;
}

void record(AddressList& List, const std::string& entry) {
  // A repeated visit selects the entry where it stands; it is neither moved nor added again.
  if (const std::optional<std::size_t> found = List.find(entry)) {
    List.select(*found);
    return;
  }
  List.append(entry);
  List.select(List.size() - 1);
}

}  // namespace

std::string ReplaceAll(const std::string& SourceString, const std::string& ReplaceThis,
                       const std::string& WithThis) {
  // An empty search text would match without moving forward, and the loop below would never end.
  if (ReplaceThis.empty()) return SourceString;
  std::string joined;
  joined.reserve(SourceString.size());
  std::size_t from = 0;
  for (std::size_t at = SourceString.find(ReplaceThis); at != std::string::npos;
       at = SourceString.find(ReplaceThis, from)) {
    joined.append(SourceString, from, at - from).append(WithThis);
    // The search resumes behind the match, so replacing "aa" by "b" in "aaa" gives "ba", and
    // inserted text is not searched.
    from = at + ReplaceThis.size();
  }
  return joined.append(SourceString, from, std::string::npos);
}

std::optional<std::string> EntryText(const std::string& Location) {
  if (Location.starts_with("about:")) return std::nullopt;
  std::string entry = ReplaceAll(Location, "%20", " ");
  if (entry.starts_with("http://")) return entry.substr(7);
  if (std::optional<std::string> path = local_path(entry)) return path;
  return entry;
}

void on_Brow_NavigateComplete2(const std::function<std::string()>& LocationURL,
                               const std::function<std::string()>& LocationName,
                               AddressList& List, bool& bUpdatingList,
                               const std::function<void(const std::string&)>& SetCaption) {
  // Lives to the end of the handler, so the flag is up while record's select raises the nested
  // Click, and the early return clears it too.
  const UpdatingList updating(bUpdatingList);
  std::optional<std::string> entry;
  try {
    entry = EntryText(LocationURL());
  } catch (...) {
    // An unreadable location is recorded as nothing, as an "about:" page is.
  }
  // An "about:" page leaves the caption alone as well as the list.
  if (!entry) return;
  try {
    record(List, *entry);
  } catch (...) {
  }
  try {
    SetCaption(LocationName());
  } catch (...) {
  }
}

void on_Brow_TitleChange(const std::function<std::string()>& LocationURL,
                         const std::function<std::string()>& LocationName,
                         const std::function<void(const std::string&)>& SetCaption) {
  try {
    if (EntryText(LocationURL())) SetCaption(LocationName());
  } catch (...) {
  }
}

}  // namespace history
