/*
 * Runs button clicks on the browser control, choosing the operation by index from a table of
 * member function pointers.
 */
#include "commands/navigation_buttons.h"

#include <array>

#include "config.h"

namespace commands {
namespace {

using Operation = void (browser::BrowserControl::*)();

// By the index of the button in cmdNav.
constexpr std::array<Operation, 4> kNavOperations = {
    &browser::BrowserControl::GoBack,
    &browser::BrowserControl::GoForward,
    &browser::BrowserControl::Stop,
    &browser::BrowserControl::Refresh,
};

}  // namespace

void on_cmdNav_Click(browser::BrowserControl& Brow, int16_t Index) {
  if (Index >= 0 && static_cast<std::size_t>(Index) < kNavOperations.size())
    (Brow.*kNavOperations[Index])();
  // Not reached if the operation throws, as GoBack may when there is no earlier page.
  Brow.SetFocus();
}

void on_cmdRUR_Click(browser::BrowserControl& Brow) { Brow.Navigate(SiteShortcutAddress()); }

std::string SiteShortcutAddress() {
  // Nothing is inserted between the parts, so the configured strings must carry any separators.
  std::string address(config::kSiteShortcutScheme);
  address += config::kSiteShortcutHost;
  address += config::kSiteShortcutPath;
  return address;
}

}  // namespace commands
