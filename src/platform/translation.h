// Our own texts go through gettext: _(), N_() and C_() from GLib's gi18n.h, ngettext() where a
// number is shown. A sentence with a value in it is translated whole, as a printf format, so
// that a translation may put the value where its language wants it.
#pragma once

#include <glib.h>
#include <glib/gi18n.h>

#include <string>

namespace platform {

// The user's locale, and our translations from locale_folder
// (<locale_folder>/<language>/LC_MESSAGES/quillmere.mo), in UTF-8 whatever the locale's own
// character set, as GTK wants its texts.
void UseTranslations(const char* locale_folder);

// format filled in with the values, as printf fills it.
std::string FormatText(const char* format, ...) G_GNUC_PRINTF(1, 2);

}  // namespace platform
