// The address list: the entries of the address box, in order, index 0 at the top. Entries
// are only ever appended. Each entry's upper-case form is kept beside it, so that
// auto-complete never upper-cases the list again.
#pragma once

#include <sigc++/signal.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace history {

class AddressList {
 public:
  AddressList() = default;
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;

  std::size_t size() const { return bounds_.size() / 2; }
  bool empty() const { return bounds_.empty(); }
  // Views into the list; they stay valid until the next append.
  std::string_view text(std::size_t index) const;
  std::string_view upper(std::size_t index) const;

  // The index of the first entry exactly equal to entry, letter case significant.
  std::optional<std::size_t> find(std::string_view entry) const;

  void append(std::string_view entry);

  // Selects the entry at index: the address box shows it and raises its Click at once,
  // before this returns.
  void select(std::size_t index);

  // The bytes the list holds on the heap, spare room included.
  std::size_t memory_used() const;

  sigc::signal<void(std::size_t index)> signal_appended;
  sigc::signal<void(std::size_t index)> signal_selected;

 private:
  std::size_t begin(std::size_t index) const { return index == 0 ? 0 : bounds_[2 * index - 1]; }

  // Entry by entry, each text followed by its upper-case form, which may take more or
  // fewer bytes than the text. Grown by a quarter at a time: a long history costs little
  // more than its texts twice over.
  std::vector<char> arena_;
  // Two per entry: where its upper-case form begins, and where the entry ends.
  std::vector<std::uint32_t> bounds_;
};

}  // namespace history
