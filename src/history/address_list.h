// The address list: the entries of the address box, in order, index 0 at the top. Entries
// are only ever appended. Each entry's upper-case form is kept beside it, so that
// auto-complete never upper-cases the list again.
#pragma once

#include <sigc++/signal.h>

#include <string>
#include <string_view>
#include <vector>

namespace history {

class AddressList {
 public:
  std::size_t size() const { return text_ends_.size(); }
  bool empty() const { return text_ends_.empty(); }
  std::string_view text(std::size_t index) const;
  std::string_view upper(std::size_t index) const;

  void append(std::string_view entry);

  // Selects the entry at index: the address box shows it and raises its Click at once,
  // before this returns.
  void select(std::size_t index);

  sigc::signal<void(std::size_t index)> signal_appended;
  sigc::signal<void(std::size_t index)> signal_selected;

 private:
  // All texts end to end, and where each one ends; the same for the upper-case forms,
  // which may take more or fewer bytes than their texts.
  std::string texts_;
  std::string uppers_;
  std::vector<std::size_t> text_ends_;
  std::vector<std::size_t> upper_ends_;
};

}  // namespace history
