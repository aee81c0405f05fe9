#include "history/address_list.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "history/text_case.h"

namespace {

TEST(AddressList, KeepsEntriesInOrderWithTheirUpperCaseForms) {
  history::AddressList list;
  std::vector<std::size_t> appended;
  list.signal_appended.connect([&](std::size_t index) { appended.push_back(index); });
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"site.example/", "SITE.EXAMPLE/"},
      {"", ""},
      // ß has no upper case of one character and stays; ı and ɐ change their byte length.
      {"Café straße ı", "CAFÉ STRAßE I"},
      {"ǆ ɐ", "Ǆ Ɐ"},
      {"bad \xff byte", "BAD \xff BYTE"},
  };
  for (const auto& [text, upper] : entries) list.append(text);
  ASSERT_EQ(list.size(), entries.size());
  EXPECT_EQ(appended, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(list.text(i), entries[i].first);
    EXPECT_EQ(list.upper(i), entries[i].second);
  }
}

// Entries are kept in blocks; one that fills more than a block, or the rest of one, must
// come back whole.
TEST(AddressList, LongEntriesComeBackWhole) {
  history::AddressList list;
  const std::vector<std::string> entries = {
      "a.example/", std::string(40000, 'x') + "/end", "", "b.example/", std::string(16000, 'y'),
      std::string(9000, 'z'), "c.example/"};
  for (const std::string& entry : entries) list.append(entry);
  ASSERT_EQ(list.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(list.text(i), entries[i]) << i;
    EXPECT_EQ(list.upper(i), history::UCase(entries[i])) << i;
  }
  EXPECT_EQ(list.find(entries[5]), 5u);
}

TEST(AddressList, FindsTheFirstExactlyEqualEntry) {
  history::AddressList list;
  for (const char* entry : {"a", "A", "b", "a", ""}) list.append(entry);
  EXPECT_EQ(list.find("a"), 0u);
  EXPECT_EQ(list.find("A"), 1u);
  EXPECT_EQ(list.find(""), 4u);
  EXPECT_EQ(list.find("c"), std::nullopt);
  EXPECT_EQ(list.find("a "), std::nullopt);
}

TEST(AddressList, SelectingRaisesTheSelectionOnceOrRefusesAnIndexOutside) {
  history::AddressList list;
  std::vector<std::size_t> selected;
  list.signal_selected.connect([&](std::size_t index) { selected.push_back(index); });
  EXPECT_THROW(list.select(0), std::out_of_range);
  list.append("a");
  list.append("b");
  list.select(1);
  EXPECT_THROW(list.select(2), std::out_of_range);
  EXPECT_EQ(selected, std::vector<std::size_t>{1});
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator stands in for the C library's; its statistics, of the same
// runtime, have no header of their own here.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// What the heap holds now, as the allocator counts it.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

TEST(AddressList, AHundredThousandEntriesTakeAtMostThreeTimesTheirText) {
  std::vector<std::string> entries;
  std::size_t text_bytes = 0;
  for (int i = 0; i < 100000; ++i) {
    entries.push_back("www.site" + std::to_string(i) + ".example/page.htm");
    text_bytes += entries.back().size();
  }
  const std::size_t before = heap_in_use();
  history::AddressList list;
  for (const std::string& entry : entries) list.append(entry);
  const std::size_t grown = heap_in_use() - before;
  EXPECT_EQ(list.text(99999), "www.site99999.example/page.htm");
  EXPECT_EQ(list.upper(99999), "WWW.SITE99999.EXAMPLE/PAGE.HTM");
  EXPECT_LE(grown, 3 * text_bytes) << "the text takes " << text_bytes << " bytes";
}

}  // namespace
