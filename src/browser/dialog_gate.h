// Which of a page's script dialogs are shown. From the second dialog of one page on, the user
// may stop the page from opening more until the next navigation, so that a page opening
// dialog after dialog cannot hold the window.
#pragma once

#include <string>
#include <string_view>

namespace browser {

class DialogGate {
 public:
  enum class Next { Show, ShowWithStopOffer, Suppress };

  // Counts the dialog the page asks for and says what to do with it.
  Next next();
  // The user answered a dialog; stop_page when the stop offer was taken.
  void answered(bool stop_page);
  // A new page: it may open dialogs again, counted from the first.
  void navigated();

 private:
  int count_ = 0;
  bool stopped_ = false;
};

// The title of a page's dialog: the host of the page's address, so that a page's dialog is
// never taken for the program's own.
std::string PageDialogTitle(std::string_view page_address);

}  // namespace browser
