// Keys that belong to the whole window, whichever control has the focus.
#pragma once

namespace app {

class Form1;

// Ctrl+L puts the focus into the address box, which then selects its text itself.
void ConnectWindowKeys(Form1& form);

}  // namespace app
