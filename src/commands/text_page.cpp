#include "commands/text_page.h"

#include "app/main_window.h"

namespace commands {

void on_Text1_KeyUp(app::Form1& form) { form.Brow->Navigate("about: " + form.Text1.get_text()); }

}  // namespace commands
