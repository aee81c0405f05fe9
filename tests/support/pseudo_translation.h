// Our texts in a language of the tests' own for as long as one of these lives: each text that
// goes through gettext comes back as itself between brackets, "Done" as "⟦Done⟧", and a count
// of 21 takes the singular form. A text that does not go through gettext stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

class PseudoTranslation {
 public:
  PseudoTranslation();
  ~PseudoTranslation();
  PseudoTranslation(const PseudoTranslation&) = delete;
  PseudoTranslation& operator=(const PseudoTranslation&) = delete;

 private:
  std::optional<std::string> language_, locale_;  // as they were
};

// text as the pseudo language translates it.
std::string Pseudo(std::string_view text);

}  // namespace testing_support
