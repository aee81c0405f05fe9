// What the browser control makes of an address it is asked to navigate to.
#pragma once

#include <string>
#include <string_view>

namespace browser {

struct ResolvedAddress {
  enum class Kind {
    Nothing,    // load nothing: an empty or refused address
    AboutPage,  // show `target` as the page's markup, with no base address
    Load,       // load the URI `target`
  };
  Kind kind = Kind::Nothing;
  std::string target;
};

// "about:" addresses (other than about:blank) become their own markup; the rest is trimmed,
// "javascript:" is refused, absolute paths become file URIs, addresses the engine loads
// stay as they are, and anything else without a scheme is taken for a web address.
ResolvedAddress ResolveAddress(std::string_view address);

// Whether the address is an "about:" address other than about:blank, in any letter case.
bool IsAboutPageAddress(std::string_view address);

}  // namespace browser
