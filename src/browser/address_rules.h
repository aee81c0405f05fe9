// What the browser control makes of an address it is asked to navigate to.
#pragma once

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

// The markup of an "about:" address: everything after "about:", untouched.
std::string_view AboutPageMarkup(std::string_view about_address);

}  // namespace browser
