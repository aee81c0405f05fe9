// The X screen as the comparisons see it and type into it: its pixels, the windows of a
// process, drawing into a window as the server reports it (XDamage), and the keyboard and
// the mouse (XTest), whose events reach a program as a user's would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "measured_run.h"
#include "top_windows.h"

struct _XDisplay;

namespace bench {

// A rectangle of pixels; left and top from the screen's corner unless said otherwise.
struct Area {
  int left, top, width, height;
};

// The pixels of an area, row by row, each 0xRRGGBB.
using Pixels = std::vector<unsigned long>;

using testing_support::WindowId;

// The start page's background colour, which a centred window shows in the middle of the
// screen once its page is drawn.
inline constexpr unsigned long kStartPageColour = 0x8DDAF3;

class XScreen {
 public:
  XScreen();  // on the display DISPLAY names; throws when there is none
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  unsigned long centre_pixel();
  // Looks every half millisecond until the middle shows rgb: when it first did, or nothing
  // by the deadline.
  std::optional<Clock::time_point> wait_for_centre(unsigned long rgb, Clock::time_point deadline);
  Pixels grab(const Area& area);

  // The first top-level window the process shows; waits for it until the deadline, then
  // throws.
  WindowId window_of(pid_t process, Clock::time_point deadline);
  // The area of the window at in_window (from the window's corner), on the screen.
  Area on_screen(WindowId window, const Area& in_window);

  // Waits until the area shows what wanted accepts, looking again each time the window is
  // drawn into: when it did, or nothing by the deadline.
  std::optional<Clock::time_point> wait_for_area(WindowId window, const Area& area,
                                                 const std::function<bool(const Pixels&)>& wanted,
                                                 Clock::time_point deadline);
  // Waits until nothing has been drawn into the window for the quiet time (or the deadline).
  void wait_until_quiet(WindowId window, std::chrono::milliseconds quiet,
                        Clock::time_point deadline);

  struct Point {
    int x, y;
  };
  // The middle of the screen, where a centred window shows its page.
  Point centre();
  void move_pointer(int x, int y);
  void point_at_centre();
  void click(int x, int y);  // the left button, at that point
  // A key pressed and released at once, with the modifier (a key such as XK_Alt_L) held.
  void key(unsigned long keysym, unsigned long modifier = 0);
  void type(std::string_view text);  // printable ASCII, a key for each character

 private:
  void send_key(unsigned long keysym, bool press);
  // The next drawing into the window that the damage object reports, until the deadline.
  bool next_drawing(unsigned long damage, Clock::time_point deadline);

  _XDisplay* display_;
  int damage_event_base_ = 0;
};

}  // namespace bench
