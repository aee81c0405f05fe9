// The address list: the entries of the address box, in order, index 0 at the top. Entries
// are only ever appended. Each entry's upper-case form is kept beside it, so that
// auto-complete never upper-cases the list again.
#pragma once

#include <sigc++/signal.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace history {

class AddressList {
 public:
  AddressList() = default;
  AddressList(const AddressList&) = delete;
  AddressList& operator=(const AddressList&) = delete;

  std::size_t size() const { return bounds_.size() / 3; }
  bool empty() const { return bounds_.empty(); }
  // Views into the list; they stay valid for as long as the list.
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
  static constexpr std::size_t kBlockBytes = 16 * 1024;

  std::string_view bytes(std::uint32_t from, std::uint32_t to) const;
  // Where `count` bytes in one piece begin, made room for.
  std::uint32_t place(std::size_t count);

  // Entry by entry, each text followed by its upper-case form (which may take more or
  // fewer bytes than the text), in blocks that never move: a long history costs little more
  // than its texts twice over, and growing copies nothing. Offsets count through the blocks
  // as if they were one; an entry longer than a block gets consecutive blocks of its own.
  std::vector<std::unique_ptr<char[]>> storage_;
  std::vector<char*> blocks_;  // block k holds the offsets from k * kBlockBytes on
  std::uint32_t end_ = 0;      // the first offset not yet used
  // Three per entry: where it begins, where its upper-case form begins, where it ends.
  std::vector<std::uint32_t> bounds_;
};

}  // namespace history
