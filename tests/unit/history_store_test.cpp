/*
 * Checks how an AddressList is kept in the settings and read back. Saving writes the last entry of
 * the list to the key numbered 0 and works down the list, while loading appends from key 0
 * upwards, so each save and load turns the order round. At most 100 entries are saved or loaded,
 * and MRUcount tells the loader how many keys to try. SaveHistory only sets values, with or
 * without the entries of another copy, and CommitHistory also commits them.
 */
#include "history/history_store.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "memory_settings_store.h"

namespace {

using history::AddressList;
using Values = std::map<std::string, std::string>;  // key to value, in Quillmere/Settings

// A store that counts its reads.
class CountingStore : public testing_support::MemorySettingsStore {
 public:
  // Fills the values directly, so that setting up a case is not counted as reading.
  explicit CountingStore(const Values& settings) {
    for (const auto& [key, value] : settings) values[{"Quillmere", "Settings", key}] = value;
  }
  std::string GetSetting(const std::string& AppName, const std::string& Section,
                         const std::string& Key, const std::string& Default) override {
    ++reads;
    // With an empty default a missing key and an empty one look the same to the loader, and both
    // are skipped.
    EXPECT_EQ(Default, "");
    return MemorySettingsStore::GetSetting(AppName, Section, Key, Default);
  }
  Values settings() const {
    Values result;
    // Keeps only the key's name, since application and section are the same for each setting used
    // here.
    for (const auto& [key, value] : values) result[std::get<2>(key)] = value;
    return result;
  }
  int reads = 0;
};

std::vector<std::string> entries_of(const AddressList& list) {
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < list.size(); ++i) entries.emplace_back(list.text(i));
  return entries;
}

// The count and the number of keys are separate so that they can disagree. NumberText puts a blank
// before the digit, so key 0 is "MRU  0" with two blanks.
Values numbered_keys(const std::string& count, int keys) {
  Values values = {{"MRUcount", count}};
  for (int j = 0; j < keys; ++j) values["MRU " + history::NumberText(j)] = "k" + std::to_string(j);
  return values;
}

// The range leaves out its end: from 0 to 2 gives k0 and k1.
std::vector<std::string> numbered_entries(int from, int to) {
  std::vector<std::string> entries;
  for (int j = from; j < to; ++j) entries.push_back("k" + std::to_string(j));
  return entries;
}

TEST(HistoryStore, NumberTextHasABlankForTheSign) {
  EXPECT_EQ(history::NumberText(0), " 0");
  EXPECT_EQ(history::NumberText(3), " 3");
  EXPECT_EQ(history::NumberText(100), " 100");
  EXPECT_EQ(history::NumberText(-1), "-1");
}

TEST(HistoryStore, ValReadsTheLeadingNumberWithBlanksIgnored) {
  // Blanks, tabs and line ends are skipped even inside a number, so "1 0" is 10. An exponent
  // without digits is ignored, as in "1e", and reading stops at the first character that does not
  // fit, so "1.5.5" is 1.5.
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"3", 3},   {" 3", 3},      {"3 entries", 3}, {"2.5", 2.5},  {"-1", -1},
      {"abc", 0}, {"", 0},        {"1e300", 1e300}, {"1 0", 10},   {"- 2", -2},
      {"+4", 4},  {".5", 0.5},    {"1e", 1},        {"2e1x", 20},  {"\t7\n", 7},
      {"-", 0},   {"1.5.5", 1.5}, {"12abc3", 12},   {"1E+2", 100},
  };
  for (const auto& c : cases) EXPECT_EQ(history::Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(HistoryStore, LoadAppendsTheStoredEntriesAndSelectsTheFirst) {
  const struct {
    const char* name;
    Values stored;
    std::vector<std::string> entries;
    bool updating_after;
    // One read for the count and one for each key tried. A count of 3 gives 4 reads even when an
    // entry is missing, which shows that a gap does not end the loading. A count of 2.5 tries two
    // keys, and a huge or infinite one stops after 100.
    int reads;
  } cases[] = {
      {"no count", {{"MRU  0", "a"}}, {}, true, 1},
      {"empty count", {{"MRUcount", ""}, {"MRU  0", "a"}}, {}, true, 1},
      {"count of zero", {{"MRUcount", " 0"}, {"MRU  0", "a"}}, {}, false, 1},
      {"entry 1 missing",
       {{"MRUcount", " 3"}, {"MRU  0", "a"}, {"MRU  2", "c"}},
       {"a", "c"},
       false,
       4},
      {"entry 1 empty",
       {{"MRUcount", " 3"}, {"MRU  0", "a"}, {"MRU  1", ""}, {"MRU  2", "c"}},
       {"a", "c"},
       false,
       4},
      {"count below the keys", numbered_keys(" 2", 10), {"k0", "k1"}, false, 3},
      {"fraction", numbered_keys("2.5", 10), {"k0", "k1"}, false, 3},
      {"negative", numbered_keys("-1", 10), {}, false, 1},
      {"no number", numbered_keys("abc", 10), {}, false, 1},
      {"number and words", numbered_keys("3 entries", 10), {"k0", "k1", "k2"}, false, 4},
      {"key with one blank", {{"MRUcount", " 1"}, {"MRU 0", "one blank"}}, {}, false, 2},
      {"equal texts", {{"MRUcount", " 2"}, {"MRU  0", "a"}, {"MRU  1", "a"}}, {"a", "a"}, false, 3},
      {"blanks only", {{"MRUcount", " 1"}, {"MRU  0", "   "}}, {"   "}, false, 2},
      {"huge count", numbered_keys("1e300", 150), numbered_entries(0, 100), false, 101},
      {"endless count", numbered_keys("1e999", 150), numbered_entries(0, 100), false, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStore store(c.stored);
    AddressList list;
    // A list of indexes rather than the last one, so that a second selection would show up as
    // well.
    std::vector<std::size_t> selected;
    list.signal_selected.connect([&](std::size_t index) { selected.push_back(index); });
    // Starts as true to tell a flag left alone from one that was cleared: a missing or empty count
    // leaves it, while a count of zero clears it.
    bool bUpdatingList = true;
    history::LoadHistory(store, list, bUpdatingList);
    EXPECT_EQ(entries_of(list), c.entries);
    // The first entry is selected only if something was loaded; an empty list gives no signal.
    EXPECT_EQ(selected,
              c.entries.empty() ? std::vector<std::size_t>{} : std::vector<std::size_t>{0});
    EXPECT_EQ(bUpdatingList, c.updating_after);
    EXPECT_EQ(store.reads, c.reads);
  }
}

TEST(HistoryStore, SaveWritesTheLowestNonEmptyEntriesFirstThenTheirCount) {
  std::vector<std::string> hundred = numbered_entries(0, 100);
  std::vector<std::string> hundred_and_fifty = numbered_entries(0, 150);
  Values hundred_saved = {{"MRUcount", " 100"}};
  // The entry appended last, k99, goes to key 0, and k0 to key 99.
  for (int j = 0; j < 100; ++j)
    hundred_saved["MRU " + history::NumberText(j)] = "k" + std::to_string(99 - j);
  Values lowest_hundred_saved = {{"MRUcount", " 100"}};
  // Of 150 entries, k149 goes to key 0 and k50 to key 99; k0 to k49 are not saved.
  for (int j = 0; j < 100; ++j)
    lowest_hundred_saved["MRU " + history::NumberText(j)] = "k" + std::to_string(149 - j);

  const struct {
    const char* name;
    Values before;
    std::vector<std::string> entries;
    Values after;
  } cases[] = {
      {"empty list", {}, {}, {{"MRUcount", " 0"}}},
      {"three",
       {},
       {"A", "B", "C"},
       {{"MRUcount", " 3"}, {"MRU  0", "C"}, {"MRU  1", "B"}, {"MRU  2", "A"}}},
      {"empty entries use no key",
       {},
       {"a", "", "b", ""},
       {{"MRUcount", " 2"}, {"MRU  0", "b"}, {"MRU  1", "a"}}},
      {"blanks are kept",
       {},
       {" x ", "  "},
       {{"MRUcount", " 2"}, {"MRU  0", "  "}, {"MRU  1", " x "}}},
      {"a hundred", {}, hundred, hundred_saved},
      {"a hundred and fifty", {}, hundred_and_fifty, lowest_hundred_saved},
      {"leftovers stay",
       numbered_keys(" 5", 5),
       {"x"},
       {{"MRUcount", " 1"},
        {"MRU  0", "x"},
        {"MRU  1", "k1"},
        {"MRU  2", "k2"},
        {"MRU  3", "k3"},
        {"MRU  4", "k4"}}},
  };
  // In the case of the leftovers the old keys 1 to 4 are not deleted. The new count of 1 is what
  // keeps the loader from reading them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStore store(c.before);
    AddressList list;
    for (const std::string& entry : c.entries) list.append(entry);
    history::SaveHistory(list, store);
    EXPECT_EQ(store.settings(), c.after);
    EXPECT_EQ(store.commits, 0) << "the caller commits";
  }
}

TEST(HistoryStore, EachRestartReversesTheCarriedOverEntries) {
  CountingStore store({});
  AddressList first;
  // The empty entry is not saved, so the store gets C, B, A under keys 0 to 2.
  for (const char* entry : {"A", "", "B", "C"}) first.append(entry);
  history::SaveHistory(first, store);

  AddressList second;
  std::vector<std::size_t> selected;
  second.signal_selected.connect([&](std::size_t index) { selected.push_back(index); });
  bool bUpdatingList = true;
  history::LoadHistory(store, second, bUpdatingList);
  EXPECT_EQ(entries_of(second), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(selected, std::vector<std::size_t>{0});
  EXPECT_FALSE(bUpdatingList);

  // The list is now C, B, A, D. Saved from its end it becomes D, A, B, C: the new visit comes
  // first, and the older ones are back in the order in which they were first visited.
  second.append("D");
  history::SaveHistory(second, store);
  AddressList third;
  history::LoadHistory(store, third, bUpdatingList);
  EXPECT_EQ(entries_of(third), (std::vector<std::string>{"D", "A", "B", "C"}));
}

TEST(HistoryStore, SaveKeepsTheEntriesOfAnotherCopyThatTheListLacksAfterItsOwn) {
  const std::vector<std::string> ninety_eight = numbered_entries(0, 98);
  Values ninety_eight_then_two = {{"MRUcount", " 100"}};
  // The list's own entries take keys 0 to 97, from k97 down to k0. That leaves room for x and y,
  // and z is dropped.
  for (int j = 0; j < 98; ++j)
    ninety_eight_then_two["MRU " + history::NumberText(j)] = "k" + std::to_string(97 - j);
  ninety_eight_then_two["MRU  98"] = "x";
  ninety_eight_then_two["MRU  99"] = "y";
  Values full = {{"MRUcount", " 100"}};
  // The list alone fills the 100 keys with k149 down to k50, so nothing of the other copy fits.
  for (int j = 0; j < 100; ++j) full["MRU " + history::NumberText(j)] = "k" + std::to_string(149 - j);

  const struct {
    const char* name;
    std::vector<std::string> entries, stored;  // this copy's list; the other copy's, as loaded
    Values after;
  } cases[] = {
      {"nothing stored", {"a", "b"}, {}, {{"MRUcount", " 2"}, {"MRU  0", "b"}, {"MRU  1", "a"}}},
      {"the other copy's own visits after this copy's",
       {"both", "a"},
       {"b", "both"},
       {{"MRUcount", " 3"}, {"MRU  0", "a"}, {"MRU  1", "both"}, {"MRU  2", "b"}}},
      {"stored twice, kept once",
       {"a"},
       {"b", "b", "a", "c"},
       {{"MRUcount", " 3"}, {"MRU  0", "a"}, {"MRU  1", "b"}, {"MRU  2", "c"}}},
      {"an empty entry of the list is no entry",
       {"", "a"},
       {"b"},
       {{"MRUcount", " 2"}, {"MRU  0", "a"}, {"MRU  1", "b"}}},
      {"as many as there is room for", ninety_eight, {"x", "y", "z"}, ninety_eight_then_two},
      {"no room", numbered_entries(0, 150), {"x"}, full},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CountingStore store({});
    AddressList list, stored;
    for (const std::string& entry : c.entries) list.append(entry);
    for (const std::string& entry : c.stored) stored.append(entry);
    // The list's entries are written first, from its end. Then come the stored ones from their
    // start, without those already written: for the list both, a and the stored b, both, the keys
    // hold a, both, b.
    history::SaveHistory(list, stored, store);
    EXPECT_EQ(store.settings(), c.after);
  }
}

TEST(HistoryStore, CommitSavesAsTheShutDownDidUnlessAnotherCopyStoredSince) {
  CountingStore other({{"MRUcount", " 2"}, {"MRU  0", "theirs"}, {"MRU  1", "both"}});
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another);
    // Leftovers of an earlier save stay, as the shut-down save leaves them.
    CountingStore store(numbered_keys(" 4", 4));
    // Null stands for the case in which nobody else has stored anything since.
    store.stored_by_another = another ? &other : nullptr;
    AddressList list;
    for (const char* entry : {"both", "mine"}) list.append(entry);
    history::CommitHistory(list, store);
    EXPECT_EQ(store.commits, 1);
    // Without another copy the store's own k0 and k1 are overwritten rather than merged, and k2
    // and k3 remain beyond the count of 2.
    Values expected = {{"MRUcount", " 2"}, {"MRU  0", "mine"}, {"MRU  1", "both"},
                       {"MRU  2", "k2"},   {"MRU  3", "k3"}};
    if (another) {
      // Of the other copy's entries only "theirs" is missing from the list. It follows the list's
      // own two at key 2, replaces the leftover k2 and raises the count to 3, while k3 stays.
      expected["MRUcount"] = " 3";
      expected["MRU  2"] = "theirs";
    }
    EXPECT_EQ(store.settings(), expected);
  }
}

}  // namespace
