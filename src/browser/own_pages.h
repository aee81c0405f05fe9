// The pages the browser control shows of its own in place of a page it could not show: a
// failed load, a certificate it does not trust, a page whose process ended or was ended.
// Each names the address and the reason; whatever came from outside is escaped.
#pragma once

#include <gio/gio.h>

#include <string>
#include <string_view>
#include <vector>

namespace browser {

// The address a crash page's Reload link leads to; the control reloads instead of going there.
inline constexpr std::string_view kReloadLink = "quillmere:reload";

std::string LoadErrorPage(std::string_view address, std::string_view reason);

// Why the engine refused to load the address without saying why: the port it names, when
// it names one, is one the engine keeps web pages from.
std::string RefusedLoadReason(std::string_view address);

// The certificate's problems, one sentence each, in the order of the flags' values.
std::vector<std::string> CertificateProblems(GTlsCertificateFlags errors);
// Offers no way on to the site: a certificate that cannot be trusted is not to be waved through.
std::string CertificateErrorPage(std::string_view address, GTlsCertificateFlags errors);

// Why a page's process ended: it crashed, it passed the memory limit, or the user stopped
// the page from its dialog.
enum class PageEnd { Crashed, OutOfMemory, Stopped };
// Says why, in the window's caption too, and offers Reload.
std::string CrashPage(std::string_view address, PageEnd why);

std::string EscapeHtml(std::string_view text);

}  // namespace browser
