// Faults of GTK 3.24 that a user's input can run into, kept from happening: two in the file
// chooser dialogs (Open, Save, a folder button's) that report a Gtk-CRITICAL while the user
// types, and two of a text field's emoji chooser, which can leave the program taking no
// input at all.
#pragma once

namespace platform {

// Called once, before the first window opens; from then on it holds for every widget.
void AvoidToolkitFaults();

}  // namespace platform
