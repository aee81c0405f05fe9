/*
 * Lets the user pick a local web page and sends the browser to it, or asks the browser to save the
 * current page with a prompt.
 */
#include "commands/open_save.h"

namespace commands {
namespace {

constexpr const char* kOpenTitle = "Open Local Web Page";
constexpr const char* kOpenFilter = "Web Pages (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*";

}  // namespace

void on_cmdOpen_Click(browser::BrowserControl& Brow, platform::CommonDialog& CommonDialog1,
                      const std::function<bool(std::string)>& FileExists) {
  try {
    CommonDialog1.DialogTitle = kOpenTitle;
    // Cancelling must throw: otherwise ShowOpen returns with FileName still holding the earlier
    // choice, and that page would be opened again.
    CommonDialog1.CancelError = true;
    CommonDialog1.Filter = kOpenFilter;
    CommonDialog1.ShowOpen();
    const std::string FileName = CommonDialog1.FileName;
    if (FileName.empty()) return;
    if (FileExists(FileName)) Brow.Navigate(FileName);
  } catch (...) {
  }
}

void on_cmdSave_Click(browser::BrowserControl& Brow) {
  try {
    if (Brow.LocationURL().empty()) return;
    Brow.ExecWB(browser::OLECMDID_SAVEAS, browser::OLECMDEXECOPT_PROMPTUSER);
  } catch (...) {
  }
}

}  // namespace commands
