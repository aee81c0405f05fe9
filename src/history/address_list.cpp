/*
 * Packs each entry and its upper-case form into large character blocks and finds them again
 * through 32-bit offsets. An append has place reserve one unbroken run for both forms, copies them
 * in, records three offsets in bounds_ and then signals. Reading turns those offsets back into
 * views through bytes.
 */
#include "history/address_list.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "history/text_case.h"
#include "platform/translation.h"

namespace history {
namespace {

// Room for `more` elements, growing by a quarter rather than doubling.
template <typename T>
void make_room(std::vector<T>& items, std::size_t more) {
  const std::size_t needed = items.size() + more;
  if (needed <= items.capacity()) return;
  // A full capacity of 400 grows to 400 + 100 + 64 = 564, unless more is needed at once.
  items.reserve(std::max(needed, items.capacity() + items.capacity() / 4 + 64));
}

}  // namespace

std::string_view AddressList::bytes(std::uint32_t from, std::uint32_t to) const {
  // An empty range may lie where no block exists, as when the first entry is empty, so blocks_
  // must not be read.
  if (from == to) return {};
  // Offset 20000 is byte 3616 of block 1, since 20000 - 16384 = 3616.
  return {blocks_[from / kBlockBytes] + from % kBlockBytes, std::size_t{to - from}};
}

std::string_view AddressList::text(std::size_t index) const {
  return bytes(bounds_[3 * index], bounds_[3 * index + 1]);
}

std::string_view AddressList::upper(std::size_t index) const {
  return bytes(bounds_[3 * index + 1], bounds_[3 * index + 2]);
}

std::optional<std::size_t> AddressList::find(std::string_view entry) const {
  // Lengths are compared through the offsets first, so the text is read only for entries of the
  // right length.
  for (std::size_t index = 0; index < size(); ++index)
    if (bounds_[3 * index + 1] - bounds_[3 * index] == entry.size() && text(index) == entry)
      return index;
  return std::nullopt;
}

std::uint32_t AddressList::place(std::size_t count) {
  const std::size_t room = blocks_.size() * kBlockBytes - end_;
  if (count > room) {
    // What is left of the last block stays empty.
    const std::size_t blocks = (count + kBlockBytes - 1) / kBlockBytes;
    // Offsets have to fit in 32 bits, which allows at most 262143 blocks.
    if ((blocks_.size() + blocks) * kBlockBytes > std::numeric_limits<std::uint32_t>::max())
      throw std::length_error(_("The address list is full."));
    // Both vectors get their room before the allocation, so recording the new blocks cannot fail
    // halfway.
    make_room(storage_, 1);
    make_room(blocks_, blocks);
    // One allocation keeps the blocks adjoining: 40000 bytes take 3 blocks, and the 9152 bytes
    // left over serve later entries.
    storage_.emplace_back(new char[blocks * kBlockBytes]);
    end_ = static_cast<std::uint32_t>(blocks_.size() * kBlockBytes);
    for (std::size_t block = 0; block < blocks; ++block)
      blocks_.push_back(storage_.back().get() + block * kBlockBytes);
  }
  const std::uint32_t from = end_;
  end_ += static_cast<std::uint32_t>(count);
  return from;
}

void AddressList::append(std::string_view entry) {
  const std::string upper_form = UCase(entry);
  // Made before place takes any bytes, so the insert below needs no allocation.
  make_room(bounds_, 3);
  const std::size_t count = entry.size() + upper_form.size();
  const std::uint32_t from = place(count);
  if (count > 0) {
    char* at = blocks_[from / kBlockBytes] + from % kBlockBytes;
    std::copy(upper_form.begin(), upper_form.end(), std::copy(entry.begin(), entry.end(), at));
  }
  const auto upper_from = static_cast<std::uint32_t>(from + entry.size());
  bounds_.insert(bounds_.end(),
                 {from, upper_from, static_cast<std::uint32_t>(upper_from + upper_form.size())});
  // Emitted last, so that a handler can already read the new entry.
  signal_appended.emit(size() - 1);
}

void AddressList::select(std::size_t index) {
  if (index >= size()) throw std::out_of_range(_("Invalid property value"));
  signal_selected.emit(index);
}

std::size_t AddressList::memory_used() const {
  return blocks_.size() * kBlockBytes + blocks_.capacity() * sizeof(char*) +
         storage_.capacity() * sizeof(storage_[0]) + bounds_.capacity() * sizeof(std::uint32_t);
}

}  // namespace history
