/*
 * Navigates to the box's text behind "about: ", so typing hi requests "about: hi".
 */
#include "commands/text_page.h"

namespace commands {

void on_Text1_KeyUp(browser::BrowserControl& Brow, const Gtk::Entry& Text1) {
  Brow.Navigate("about: " + Text1.get_text());
}

}  // namespace commands
