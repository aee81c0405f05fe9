/*
 * Each entry is computed from its index alone, so filling a list and summing its bytes agree
 * without sharing storage.
 */
#include "address_sample.h"

namespace bench {

std::string SampleAddress(std::size_t Index) {
  const std::string n = std::to_string(Index);
  // Index 13 ends in 3 and gives "/home/user/Pages/Saved page 13.htm"; last digits 4 to 9 take the
  // default.
  switch (Index % 10) {
    case 0:
    case 1:
    case 2:
      return "https://www.site" + n + ".example/articles/" + n + "/index.html";
    case 3:
      return "/home/user/Pages/Saved page " + n + ".htm";
    default:
      return "www.site" + n + ".example/news/" + n + ".html";
  }
}

void FillAddressList(history::AddressList& List, std::size_t Count) {
  for (std::size_t index = 0; index < Count; ++index) List.append(SampleAddress(index));
}

std::size_t SampleTextBytes(std::size_t Count) {
  std::size_t bytes = 0;
  for (std::size_t index = 0; index < Count; ++index) bytes += SampleAddress(index).size();
  return bytes;
}

}  // namespace bench
