#include "addressbox/auto_complete.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Shown {
  std::string text;
  int start, length;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const std::optional<Shown>& shown) {
  if (!shown) return out << "nothing";
  return out << '"' << shown->text << "\" " << shown->start << '+' << shown->length;
}

constexpr int16_t kKeyS = 83, kKeyH = 72, kControl = 17;

TEST(AutoComplete, CompletesFromTheFirstEntryThatBeginsWithTheText) {
  const std::vector<std::string> worked = {"site.example/news", "http://shop.example/"};
  const struct {
    const char* name;
    std::vector<std::string> entries;
    std::string text;
    int16_t key;
    bool updating;
    std::optional<Shown> shown;
  } cases[] = {
      {"worked example, s", worked, "s", kKeyS, false, Shown{"site.example/news", 1, 16}},
      {"worked example, sh", worked, "sh", kKeyH, false, Shown{"http://shop.example/", 9, 11}},
      {"empty box, Control", worked, "", kControl, false, Shown{"site.example/news", 0, 17}},
      {"empty box, prefixed entry",
       {"http://shop.example/"},
       "",
       kControl,
       false,
       Shown{"http://shop.example/", 7, 13}},
      {"empty list", {}, "s", kKeyS, false, std::nullopt},
      {"Return", worked, "s", 13, false, std::nullopt},
      {"Backspace", worked, "s", 8, false, std::nullopt},
      {"Shift", worked, "s", 16, false, std::nullopt},
      {"Clear", worked, "s", 12, false, std::nullopt},
      {"Delete", worked, "s", 46, false, std::nullopt},
      {"list being updated", worked, "s", kKeyS, true, std::nullopt},
      {"other letter case", {"site.example/"}, "S", kKeyS, false, Shown{"site.example/", 1, 12}},
      {"equal to the entry",
       {"site.example/"},
       "SITE.EXAMPLE/",
       35,
       false,
       Shown{"site.example/", 13, 0}},
      {"entry shorter than the text", {"site"}, "site.example", kKeyS, false, std::nullopt},
      {"tail shorter than the text", {"http://si"}, "site", kKeyS, false, std::nullopt},
      {"no entry begins so", worked, "x", 88, false, std::nullopt},
      {"prefix typed too",
       {"http://shop.example/"},
       "http://sh",
       kKeyH,
       false,
       Shown{"http://shop.example/", 9, 11}},
      {"https entry by its tail",
       {"https://secure.example/"},
       "sec",
       67,
       false,
       Shown{"https://secure.example/", 11, 12}},
      {"file entry by its tail",
       {"file:///home/u/a.htm"},
       "ho",
       kKeyH,
       false,
       Shown{"file:///home/u/a.htm", 10, 10}},
      {"prefix in another case",
       {"HtTpS://Secure.example/"},
       "sec",
       67,
       false,
       Shown{"HtTpS://Secure.example/", 11, 12}},
      {"first match wins",
       {"site.example/a", "site.example/b", "site"},
       "site",
       69,
       false,
       Shown{"site.example/a", 4, 10}},
      {"tail before whole text",
       {"http://http.example/"},
       "http",
       80,
       false,
       Shown{"http://http.example/", 11, 9}},
      {"arrow key",
       {"shop.example/cart", "shop.example/"},
       "shop.example/",
       40,
       false,
       Shown{"shop.example/cart", 13, 4}},
      {"accented", {"élan.example/"}, "É", 69, false, Shown{"élan.example/", 1, 12}},
      {"sharp s", {"straße.example/"}, "strAß", 83, false, Shown{"straße.example/", 5, 10}},
      {"Greek", {"Ωμέγα.example/"}, "ωΜ", 77, false, Shown{"Ωμέγα.example/", 2, 12}},
      {"dotless i, shorter upper case",
       {"ılık.example/"},
       "i",
       73,
       false,
       Shown{"ılık.example/", 1, 12}},
      {"turned a, longer upper case", {"ɐb"}, "Ɐ", 65, false, Shown{"ɐb", 1, 1}},
      {"a stray byte is no part of a character", {"a\xc3\xa9"}, "a\xc3", 65, false, std::nullopt},
  };
  for (const auto& c : cases) {
    history::AddressList list;
    for (const std::string& entry : c.entries) list.append(entry);
    const std::optional<addressbox::Completion> completion =
        addressbox::AutoComplete(c.text, c.key, c.updating, list);
    std::optional<Shown> shown;
    if (completion)
      shown = Shown{std::string(completion->Text), completion->SelStart, completion->SelLength};
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

}  // namespace
