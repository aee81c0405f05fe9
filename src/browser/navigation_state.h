// Whether Back and Forward are possible, as the browser control last reported it.
#pragma once

#include <cstdint>

namespace browser {

struct NavigationState {
  bool bCanGoBack = false;
  bool bCanGoForward = false;
  bool operator==(const NavigationState&) const = default;
};

// One CommandStateChange report: CSC_NAVIGATEFORWARD and CSC_NAVIGATEBACK set their own
// flag; any other command leaves both as they were.
NavigationState AfterCommandStateChange(NavigationState before, int32_t Command, bool Enable);

}  // namespace browser
