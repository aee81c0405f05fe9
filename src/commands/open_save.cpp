#include "commands/open_save.h"

#include "app/main_window.h"

namespace commands {
namespace {

constexpr const char* kOpenTitle = "Open Local Web Page";
constexpr const char* kOpenFilter = "Web Pages (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*";

}  // namespace

void on_cmdOpen_Click(app::Form1& form) {
  try {
    platform::CommonDialog& dialog = form.CommonDialog1;
    dialog.DialogTitle = kOpenTitle;
    dialog.CancelError = true;
    dialog.Filter = kOpenFilter;
    dialog.ShowOpen();
    const std::string FileName = dialog.FileName;
    if (FileName.empty()) return;
    if (form.FileExists(FileName)) form.Brow->Navigate(FileName);
  } catch (...) {
  }
}

void on_cmdSave_Click(app::Form1& form) {
  try {
    if (form.Brow->LocationURL().empty()) return;
    form.Brow->ExecWB(browser::OLECMDID_SAVEAS, browser::OLECMDEXECOPT_PROMPTUSER);
  } catch (...) {
  }
}

}  // namespace commands
