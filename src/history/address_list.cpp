#include "history/address_list.h"

#include <stdexcept>

#include "history/text_case.h"

namespace history {
namespace {

std::string_view slice(const std::string& all, const std::vector<std::size_t>& ends,
                       std::size_t index) {
  const std::size_t begin = index == 0 ? 0 : ends[index - 1];
  return std::string_view(all).substr(begin, ends[index] - begin);
}

}  // namespace

std::string_view AddressList::text(std::size_t index) const {
  return slice(texts_, text_ends_, index);
}

std::string_view AddressList::upper(std::size_t index) const {
  return slice(uppers_, upper_ends_, index);
}

void AddressList::append(std::string_view entry) {
  texts_ += entry;
  uppers_ += UCase(entry);
  text_ends_.push_back(texts_.size());
  upper_ends_.push_back(uppers_.size());
  signal_appended.emit(size() - 1);
}

void AddressList::select(std::size_t index) {
  if (index >= size()) throw std::out_of_range("Invalid property value");
  signal_selected.emit(index);
}

}  // namespace history
