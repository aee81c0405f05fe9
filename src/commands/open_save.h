// Opening a local web page through the file dialog, and saving the page shown.
#pragma once

namespace app {
class Form1;
}

namespace commands {

// Any failure ends these silently, a cancelled dialog included.
void on_cmdOpen_Click(app::Form1& form);
void on_cmdSave_Click(app::Form1& form);

}  // namespace commands
