// The window's answers to the browser control's feedback: the Back and Forward buttons, the
// progress gauge and the status line. Each takes what it reads and changes as arguments, so
// it can be called without an event.
#pragma once

#include <cstdint>
#include <string>

#include "platform/progress_bar.h"

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace browser {

// Records the reported command state in the flags, then sets Back and Forward from them.
void on_Brow_CommandStateChange(bool& bCanGoBack, bool& bCanGoForward, Gtk::Widget& Back,
                                Gtk::Widget& Forward, int32_t Command, bool Enable);

void on_Brow_ProgressChange(platform::ProgressBar& PB, int32_t Progress, int32_t ProgressMax);

void on_Brow_StatusTextChange(Gtk::Label& LblStatus, const std::string& Text);

}  // namespace browser
