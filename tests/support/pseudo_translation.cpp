#include "pseudo_translation.h"

#include <glib.h>

#include <clocale>

#include "platform/translation.h"

namespace testing_support {
namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = g_getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    g_setenv(name, value->c_str(), TRUE);
  else
    g_unsetenv(name);
}

}  // namespace

// As the program starts, with the catalogue the build made for the tests. gettext ignores
// LANGUAGE in the C locale.
PseudoTranslation::PseudoTranslation()
    : language_(variable("LANGUAGE")), locale_(variable("LC_ALL")) {
  g_setenv("LANGUAGE", "qq", TRUE);
  g_setenv("LC_ALL", "C.UTF-8", TRUE);
  platform::UseTranslations(QUILLMERE_TEST_LOCALE_DIR);
}

PseudoTranslation::~PseudoTranslation() {
  restore("LANGUAGE", language_);
  restore("LC_ALL", locale_);
  std::setlocale(LC_ALL, "");
}

std::string Pseudo(std::string_view text) { return "\u27e6" + std::string(text) + "\u27e7"; }

}  // namespace testing_support
