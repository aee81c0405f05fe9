/*
 * Stands in for the browser control by logging commands in calls and answering property reads from
 * plain fields. A member named in failing throws BrowserError instead, which lets a test reach the
 * window's error paths.
 */
#include "fake_browser.h"

namespace testing_support {

// A drawing area does not accept focus by default, and SetFocus needs it to.
FakeBrowser::FakeBrowser() { view_.set_can_focus(true); }

// Throws before logging, so a failed command leaves no entry in calls.
void FakeBrowser::record(Call call) {
  if (failing.count(call.member)) throw browser::BrowserError(call.member + " failed");
  calls.push_back(std::move(call));
}

void FakeBrowser::Navigate(const std::string& URL) { record({"Navigate", URL}); }
void FakeBrowser::Navigate2(const std::string& URL) { record({"Navigate2", URL}); }
void FakeBrowser::GoBack() { record({"GoBack"}); }
void FakeBrowser::GoForward() { record({"GoForward"}); }
void FakeBrowser::Stop() { record({"Stop"}); }
void FakeBrowser::Refresh() { record({"Refresh"}); }

void FakeBrowser::ExecWB(int32_t cmdID, int32_t cmdexecopt, std::optional<int32_t> pvaIn) {
  record({"ExecWB", "", cmdID, cmdexecopt, pvaIn});
}

std::string FakeBrowser::LocationURL() const {
  if (failing.count("LocationURL")) throw browser::BrowserError("LocationURL failed");
  return location_url;
}

std::string FakeBrowser::LocationName() const {
  if (failing.count("LocationName")) throw browser::BrowserError("LocationName failed");
  return location_name;
}

// Moves the real focus and is not logged, so tests observe it through the widget.
void FakeBrowser::SetFocus() {
  if (failing.count("SetFocus")) throw browser::BrowserError("SetFocus failed");
  view_.grab_focus();
}

}  // namespace testing_support
