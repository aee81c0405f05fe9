/*
 * Reads pixels from the root window, follows drawing through XDamage and sends pointer and key
 * events through XTest, over one display connection. The two waits on a window, wait_for_area and
 * wait_until_quiet, each hold a DamageWatch while next_drawing takes events from the connection's
 * queue, until one reports damage or the time runs out. Input ends in an XSync, so the server has
 * processed the events by the time move_pointer, click or key returns.
 */
#include "x_screen.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <stdexcept>
#include <thread>

namespace bench {
namespace {

// Never negative, because poll takes a negative timeout as no limit. Fractions are cut: 0.9 ms
// left gives 0, and poll then returns at once.
int ms_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Damage reported while it lives; the server forgets it with the object.
class DamageWatch {
 public:
  DamageWatch(Display* display, Window window)
      : display_(display), damage_(XDamageCreate(display, window, XDamageReportNonEmpty)) {}
  ~DamageWatch() {
    XDamageDestroy(display_, damage_);
    XSync(display_, False);
  }
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;
  Damage id() const { return damage_; }

 private:
  Display* display_;
  Damage damage_;
};

}  // namespace

XScreen::XScreen() : display_(XOpenDisplay(nullptr)) {
  if (!display_) throw std::runtime_error("no X display");
  int error_base = 0, major = 0, minor = 0, xtest_event = 0;
  if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base) ||
      !XTestQueryExtension(display_, &xtest_event, &error_base, &major, &minor))
    throw std::runtime_error("the X server offers no XDamage or no XTest");
}

XScreen::~XScreen() { XCloseDisplay(display_); }

Pixels XScreen::grab(const Area& area) {
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.left, area.top,
                            static_cast<unsigned>(area.width), static_cast<unsigned>(area.height),
                            AllPlanes, ZPixmap);
  if (!image) throw std::runtime_error("cannot read the screen");
  Pixels pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  // The mask keeps the low 24 bits, so whatever a 32-bit pixel holds in its top byte cannot make
  // equal colours differ.
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

XScreen::Point XScreen::centre() {
  const int screen = DefaultScreen(display_);
  return {DisplayWidth(display_, screen) / 2, DisplayHeight(display_, screen) / 2};
}

unsigned long XScreen::centre_pixel() { return grab({centre().x, centre().y, 1, 1}).front(); }

void XScreen::point_at_centre() { move_pointer(centre().x, centre().y); }

std::optional<Clock::time_point> XScreen::wait_for_centre(unsigned long rgb,
                                                          Clock::time_point deadline) {
  while (Clock::now() < deadline) {
    if (centre_pixel() == rgb) return Clock::now();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return std::nullopt;
}

WindowId XScreen::window_of(pid_t process, Clock::time_point deadline) {
  for (;;) {
    // Looking comes before the check of the time, so even a deadline already past gets one look.
    const std::vector<testing_support::WindowId> windows = testing_support::windows_of(process);
    if (!windows.empty()) return windows.front();
    if (Clock::now() >= deadline) throw std::runtime_error("the program shows no window");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

Area XScreen::on_screen(WindowId window, const Area& in_window) {
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), in_window.left,
                        in_window.top, &x, &y, &child);
  return {x, y, in_window.width, in_window.height};
}

bool XScreen::next_drawing(unsigned long damage, Clock::time_point deadline) {
  for (;;) {
    // Xlib may already have read events into its own queue, where poll on the socket cannot see
    // them, so the queue is emptied before waiting. XPending also flushes requests still in the
    // output buffer.
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != damage_event_base_ + XDamageNotify) continue;
      // Empties the damage: under XDamageReportNonEmpty the server reports again only when it goes
      // from empty to non-empty.
      XDamageSubtract(display_, damage, None, None);
      return true;
    }
    pollfd readable{ConnectionNumber(display_), POLLIN, 0};
    if (poll(&readable, 1, ms_until(deadline)) <= 0) return false;
  }
}

std::optional<Clock::time_point> XScreen::wait_for_area(
    WindowId window, const Area& area, const std::function<bool(const Pixels&)>& wanted,
    Clock::time_point deadline) {
  // The watch begins before the first look, so a drawing that falls between the two is still
  // reported and leads to another look.
  const DamageWatch watch(display_, window);
  do {
    if (wanted(grab(area))) return Clock::now();
  } while (next_drawing(watch.id(), deadline));
  return std::nullopt;
}

void XScreen::wait_until_quiet(WindowId window, std::chrono::milliseconds quiet,
                               Clock::time_point deadline) {
  const DamageWatch watch(display_, window);
  // Each drawing starts the quiet time afresh, cut short by the deadline: with quiet at 300 ms and
  // 200 ms left, the wait is 200 ms.
  while (Clock::now() < deadline &&
         next_drawing(watch.id(), std::min(deadline, Clock::now() + quiet))) {
  }
}

void XScreen::move_pointer(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XSync(display_, False);
}

void XScreen::click(int x, int y) {
  // The button events carry no position, so the pointer has to be there first.
  move_pointer(x, y);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void XScreen::send_key(unsigned long keysym, bool press) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  if (code == 0) throw std::runtime_error("no key gives that character");
  XTestFakeKeyEvent(display_, code, press, CurrentTime);
}

void XScreen::key(unsigned long keysym, unsigned long modifier) {
  if (modifier) send_key(modifier, true);
  send_key(keysym, true);
  send_key(keysym, false);
  if (modifier) send_key(modifier, false);
  XSync(display_, False);
}

void XScreen::type(std::string_view text) {
  for (const char c : text) {
    // Printable ASCII characters are their own key symbols; those a key gives only with
    // Shift held need it.
    const auto keysym = static_cast<unsigned long>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    // On a US layout 'a' and 'A' share a key whose plain symbol is 'a', so only 'A' gets Shift. A
    // character without a key leaves shifted false, and send_key throws.
    const bool shifted = code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym;
    key(keysym, shifted ? XK_Shift_L : 0);
  }
}

}  // namespace bench
