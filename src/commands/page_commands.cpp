/*
 * Turns button clicks into browser commands, mostly through ExecWB; finding text on the page goes
 * through a simulated keystroke instead.
 */
#include "commands/page_commands.h"

#include <array>

#include "platform/send_keys.h"

namespace commands {
namespace {

using browser::OLECMDEXECOPT_DONTPROMPTUSER;

// The position in this array is the button's Index, so reordering it changes what the buttons do.
constexpr std::array<int32_t, 4> kEditCommands = {browser::OLECMDID_CUT, browser::OLECMDID_COPY,
                                                  browser::OLECMDID_PASTE,
                                                  browser::OLECMDID_SELECTALL};

}  // namespace

void on_cmdEdit_Click(browser::BrowserControl& Brow, int16_t Index) {
  // Index is signed, so -1 has to be turned away as well as 4.
  if (Index < 0 || Index >= static_cast<int16_t>(kEditCommands.size())) return;
  Brow.ExecWB(kEditCommands[Index], OLECMDEXECOPT_DONTPROMPTUSER);
}

void on_cmdText_Click(browser::BrowserControl& Brow, int16_t Index) {
  Brow.ExecWB(browser::OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, int32_t{Index});
}

void on_cmdFindTxt_Click(browser::BrowserControl& Brow) {
  // The keystroke names no target, so the page must have the focus before it is sent.
  Brow.SetFocus();
  platform::SendKeys("^f");
}

void on_cmdFindFiles_Click(browser::BrowserControl& Brow) {
  try {
    Brow.ExecWB(browser::OLECMDID_FIND, OLECMDEXECOPT_DONTPROMPTUSER);
  } catch (...) {
    // Nothing is shown and nothing else happens.
  }
}

}  // namespace commands
