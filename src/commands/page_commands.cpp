#include "commands/page_commands.h"

#include <array>

#include "app/main_window.h"
#include "platform/send_keys.h"

namespace commands {
namespace {

using browser::OLECMDEXECOPT_DONTPROMPTUSER;

constexpr std::array<int32_t, 4> kEditCommands = {browser::OLECMDID_CUT, browser::OLECMDID_COPY,
                                                  browser::OLECMDID_PASTE,
                                                  browser::OLECMDID_SELECTALL};

}  // namespace

void on_cmdEdit_Click(app::Form1& form, int16_t Index) {
  if (Index < 0 || Index >= static_cast<int16_t>(kEditCommands.size())) return;
  form.Brow->ExecWB(kEditCommands[Index], OLECMDEXECOPT_DONTPROMPTUSER);
}

void on_cmdText_Click(app::Form1& form, int16_t Index) {
  form.Brow->ExecWB(browser::OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, int32_t{Index});
}

void on_cmdFindTxt_Click(app::Form1& form) {
  form.Brow->SetFocus();
  platform::SendKeys("^f");
}

void on_cmdFindFiles_Click(app::Form1& form) {
  try {
    form.Brow->ExecWB(browser::OLECMDID_FIND, OLECMDEXECOPT_DONTPROMPTUSER);
  } catch (...) {
    // Nothing is shown and nothing else happens.
  }
}

}  // namespace commands
