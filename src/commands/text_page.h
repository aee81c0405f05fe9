// Text1, the "about:" box: what is typed there is shown as a page.
#pragma once

namespace app {
class Form1;
}

namespace commands {

// Every key release shows the box's text, as it stands, as the page. The key itself does not
// matter, so it is not passed.
void on_Text1_KeyUp(app::Form1& form);

}  // namespace commands
