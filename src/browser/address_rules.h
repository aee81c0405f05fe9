// What the browser control makes of an address it is asked to navigate to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace browser {

struct ResolvedAddress {
  enum class Kind {
    Nothing,    // load nothing: an empty or refused address
    AboutPage,  // `target` is an "about:" address: show what follows "about:" as markup
    Load,       // load the URI `target`
  };
  Kind kind = Kind::Nothing;
  std::string target;
};

// "about:" addresses (other than about:blank) are shown by the control itself, exactly as
// given; the rest is trimmed (after which an "about:" address is shown too), "javascript:"
// is refused, absolute paths become file URIs, addresses the engine loads stay as they
// are, and anything else without a scheme is taken for a web address.
ResolvedAddress ResolveAddress(std::string_view address);

// Whether the address is an "about:" address other than about:blank, in any letter case.
bool IsAboutPageAddress(std::string_view address);

// Whether the address is about:blank, in any letter case.
bool IsBlankPage(std::string_view address);

// The markup of an "about:" address: everything after "about:", untouched.
std::string_view AboutPageMarkup(std::string_view about_address);

// Text pages are loaded from a URI scheme of the control's own, which carries the whole
// "about:" address, so that the engine can load each of them again from its history.
inline constexpr std::string_view kTextPageScheme = "quillmere-about";

// The URI that shows the text page of an "about:" address.
std::string TextPageUri(std::string_view about_address);

// The "about:" address a text page's URI carries, or nothing for any other URI.
std::optional<std::string> AboutAddressOf(std::string_view uri);

// What the control reports as the address of the URI it shows: the "about:" address of a
// text page, any other URI as it is.
std::string AddressShown(std::string_view uri);

}  // namespace browser
