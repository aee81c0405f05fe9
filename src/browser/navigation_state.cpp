/*
 * Works on its own copy of the flags and returns it, so the caller must store the result.
 */
#include "browser/navigation_state.h"

#include "browser/command_state_ids.h"

namespace browser {

NavigationState AfterCommandStateChange(NavigationState before, int32_t Command, bool Enable) {
  if (Command == CSC_NAVIGATEFORWARD)
    before.bCanGoForward = Enable;
  else if (Command == CSC_NAVIGATEBACK)
    before.bCanGoBack = Enable;
  return before;
}

}  // namespace browser
