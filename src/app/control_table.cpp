/*
 * Ties each control's layout data to a function that fetches the live widget from a given Form1,
 * so the table itself can stay constant and hold no pointers to widgets. Row order carries no
 * meaning, since Form1 sorts the rows by tab index before it places them; the indexes run from 0
 * to 27, each used once, which keeps that sort unambiguous. A container must be kForm or exactly
 * the name of a Frame row, because the window looks frames up by name. The browser's row goes
 * through f.Brow, so that pointer must be set before the table is walked.
 */
#include "app/control_table.h"

#include "app/main_window.h"

namespace app {

// Converts the rectangle from twips to pixels, field by field in the order of Rect. Brow, at 120,
// 2880 and sized 8175 x 3735, becomes 8, 192 and 545 x 249, so it ends at 553 of the 560 pixels
// across and 441 of the 467 down. The division drops any remainder; the measures in the table are
// all multiples of 15, so nothing is lost, and new rows should keep to that.
Rect pixels(const ControlSpec& spec) {
  // Left and top stay relative to the container: cmdEdit(0) has left 240, which is 16 pixels
  // inside Frame1, and Frame1 itself starts at 8, so the button appears 24 pixels from the
  // window's left edge.
  return {spec.left / kTwipsPerPixel, spec.top / kTwipsPerPixel, spec.width / kTwipsPerPixel,
          spec.height / kTwipsPerPixel};
}

namespace {
using K = ControlKind;
// Short names for the enabled column, which sets a control's sensitivity when the window is built.
constexpr bool on = true;
// Used for Back and Forward alone: they start insensitive, and Form1 hands these two buttons to
// its CommandStateChange handler.
constexpr bool off = false;
}  // namespace

// clang-format off
const std::array<ControlSpec, 28> kControls = {{
  // name            kind              container caption                    left   top   width height tab enabled
  {"Frame1",        K::Frame,         kForm,    "Editing Options",          120,   720,  1695, 1575, 14, on,  [](Form1& f) -> Gtk::Widget& { return f.Frame1; }},
  {"cmdEdit(0)",    K::CommandButton, "Frame1", "Cut",                      240,   360,  1215,  255, 20, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdEdit[0]; }},
  {"cmdEdit(1)",    K::CommandButton, "Frame1", "Copy",                     240,   600,  1215,  255, 19, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdEdit[1]; }},
  {"cmdEdit(2)",    K::CommandButton, "Frame1", "Paste",                    240,   840,  1215,  255, 18, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdEdit[2]; }},
  {"cmdEdit(3)",    K::CommandButton, "Frame1", "Select All",               240,  1080,  1215,  255, 17, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdEdit[3]; }},
  {"Frame3",        K::Frame,         kForm,    "The \"about: \" Method",  1920,   720,  6375,  855, 16, on,  [](Form1& f) -> Gtk::Widget& { return f.Frame3; }},
  {"Text1",         K::TextBox,       "Frame3", "",                        1320,   360,  4815,  285, 21, on,  [](Form1& f) -> Gtk::Widget& { return f.Text1; }},
  {"Label2",        K::Label,         "Frame3", "Add Your text",            240,   360,  1095,  255, 22, on,  [](Form1& f) -> Gtk::Widget& { return f.Label2; }},
  {"Frame2",        K::Frame,         kForm,    "Text Size",               1920,  1680,  6375,  615, 15, on,  [](Form1& f) -> Gtk::Widget& { return f.Frame2; }},
  {"cmdText(0)",    K::CommandButton, "Frame2", "Tiny",                     600,   240,   975,  255, 27, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdText[0]; }},
  {"cmdText(1)",    K::CommandButton, "Frame2", "Small",                   1680,   240,   975,  255, 26, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdText[1]; }},
  {"cmdText(2)",    K::CommandButton, "Frame2", "Medium",                  2760,   240,   975,  255, 25, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdText[2]; }},
  {"cmdText(3)",    K::CommandButton, "Frame2", "Big",                     3840,   240,   975,  255, 24, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdText[3]; }},
  {"cmdText(4)",    K::CommandButton, "Frame2", "Huge",                    4920,   240,   975,  255, 23, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdText[4]; }},
  {"cmdSave",       K::CommandButton, kForm,    "Save",                    6480,   120,   855,  495, 13, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdSave; }},
  {"cmdOpen",       K::CommandButton, kForm,    "Open",                    5520,   120,   855,  495, 12, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdOpen; }},
  {"cmdFindFiles",  K::CommandButton, kForm,    "Find Files or Folders",   3600,   360,  1815,  255,  2, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdFindFiles; }},
  {"cmdFindTxt",    K::CommandButton, kForm,    "Find (on this page)",     3600,   120,  1815,  255,  1, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdFindTxt; }},
  {"cmdRUR",        K::CommandButton, kForm,    "RUR",                     7440,   120,   855,  495, 11, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdRUR; }},
  {"cboAddress",    K::ComboBox,      kForm,    "",                        2040,  2400,  6255,  315,  8, on,  [](Form1& f) -> Gtk::Widget& { return f.cboAddress; }},
  {"cmdNav(3)",     K::CommandButton, kForm,    "Refresh",                 2640,   120,   855,  495,  6, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdNav[3]; }},
  {"cmdNav(2)",     K::CommandButton, kForm,    "Stop",                    1800,   120,   855,  495,  5, on,  [](Form1& f) -> Gtk::Widget& { return f.cmdNav[2]; }},
  {"cmdNav(1)",     K::CommandButton, kForm,    "Forward",                  960,   120,   855,  495,  4, off, [](Form1& f) -> Gtk::Widget& { return f.cmdNav[1]; }},
  {"cmdNav(0)",     K::CommandButton, kForm,    "Back",                     120,   120,   855,  495,  3, off, [](Form1& f) -> Gtk::Widget& { return f.cmdNav[0]; }},
  {"Brow",          K::Browser,       kForm,    "",                         120,  2880,  8175, 3735,  0, on,  [](Form1& f) -> Gtk::Widget& { return f.Brow->widget(); }},
  {"PB",            K::ProgressBar,   kForm,    "",                        7200,  6720,  1095,  255, 10, on,  [](Form1& f) -> Gtk::Widget& { return f.PB; }},
  {"Label5",        K::Label,         kForm,    "Auto Complete Example",    240,  2520,  1815,  255,  9, on,  [](Form1& f) -> Gtk::Widget& { return f.Label5; }},
  {"LblStatus",     K::AutoSizeLabel, kForm,    "Status",                   120,  6720,   450,  195,  7, on,  [](Form1& f) -> Gtk::Widget& { return f.LblStatus; }},
}};
// clang-format on

}  // namespace app
