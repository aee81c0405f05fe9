/*
 * Ties gettext to the user's locale and fills formats into strings of whatever length they need.
 */
#include "platform/translation.h"

#include <clocale>
#include <cstdarg>
#include <memory>

namespace platform {

void UseTranslations(const char* locale_folder) {
  // Until this call the program is in the C locale, where gettext translates nothing.
  std::setlocale(LC_ALL, "");
  bindtextdomain(GETTEXT_PACKAGE, locale_folder);
  bind_textdomain_codeset(GETTEXT_PACKAGE, "UTF-8");
  textdomain(GETTEXT_PACKAGE);
}

std::string FormatText(const char* format, ...) {
  va_list values;
  va_start(values, format);
  const std::unique_ptr<gchar, decltype(&g_free)> text(g_strdup_vprintf(format, values), &g_free);
  va_end(values);
  return text.get();
}

}  // namespace platform
