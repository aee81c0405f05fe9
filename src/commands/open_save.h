// Opening a local web page through the file dialog, and saving the page shown.
#pragma once

#include <functional>
#include <string>

#include "browser/browser_control.h"
#include "platform/common_dialog.h"

namespace commands {

// Any failure ends these silently, a cancelled dialog included.
void on_cmdOpen_Click(browser::BrowserControl& Brow, platform::CommonDialog& CommonDialog1,
                      const std::function<bool(std::string)>& FileExists);
void on_cmdSave_Click(browser::BrowserControl& Brow);

}  // namespace commands
