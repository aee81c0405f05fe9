#include "history/address_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "history/text_case.h"

namespace history {
namespace {

// Room for `more` elements, growing by a quarter rather than doubling.
template <typename T>
void make_room(std::vector<T>& items, std::size_t more) {
  const std::size_t needed = items.size() + more;
  if (needed <= items.capacity()) return;
  items.reserve(std::max(needed, items.capacity() + items.capacity() / 4 + 64));
}

}  // namespace

std::string_view AddressList::text(std::size_t index) const {
  const std::size_t from = begin(index);
  return {arena_.data() + from, bounds_[2 * index] - from};
}

std::string_view AddressList::upper(std::size_t index) const {
  const std::size_t from = bounds_[2 * index];
  return {arena_.data() + from, bounds_[2 * index + 1] - from};
}

std::optional<std::size_t> AddressList::find(std::string_view entry) const {
  for (std::size_t index = 0; index < size(); ++index)
    if (text(index) == entry) return index;
  return std::nullopt;
}

void AddressList::append(std::string_view entry) {
  const std::string upper_form = UCase(entry);
  const std::size_t end = arena_.size() + entry.size() + upper_form.size();
  if (end > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("The address list is full.");
  make_room(arena_, entry.size() + upper_form.size());
  make_room(bounds_, 2);
  arena_.insert(arena_.end(), entry.begin(), entry.end());
  bounds_.push_back(static_cast<std::uint32_t>(arena_.size()));
  arena_.insert(arena_.end(), upper_form.begin(), upper_form.end());
  bounds_.push_back(static_cast<std::uint32_t>(arena_.size()));
  signal_appended.emit(size() - 1);
}

void AddressList::select(std::size_t index) {
  if (index >= size()) throw std::out_of_range("Invalid property value");
  signal_selected.emit(index);
}

std::size_t AddressList::memory_used() const {
  return arena_.capacity() + bounds_.capacity() * sizeof(std::uint32_t);
}

}  // namespace history
