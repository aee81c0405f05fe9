/*
 * Looks at and acts on another process's windows directly through Xlib. windows_of() finds the ids
 * that the other functions take, and each public function opens a connection of its own and closes
 * it on return. open_display() records that connection in ours and installs the error handler, so
 * a window that has gone makes a query come back empty or false instead of ending the test.
 */
#include "top_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <set>
#include <stdexcept>

namespace testing_support {
namespace {

// The connections opened here. Another process's window may go at any moment while it is
// looked at; Xlib's own answer to that error would end the test, so on these connections
// it only makes the call fail. Errors on other connections (GTK's) go to their handler.
std::set<Display*> ours;
// The handler found in place when ours was installed; it gets the errors of connections not in
// ours.
XErrorHandler others_handler = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
  if (ours.count(display)) return 0;
  return others_handler ? others_handler(display, error) : 0;
}

// Closing can still bring in errors of earlier requests, so the connection leaves ours only
// afterwards.
void close_display(Display* display) {
  XCloseDisplay(display);
  ours.erase(display);
}

using DisplayPtr = std::unique_ptr<Display, decltype(&close_display)>;

DisplayPtr open_display() {
  DisplayPtr display(XOpenDisplay(nullptr), &close_display);
  if (!display) throw std::runtime_error("cannot open the display");
  ours.insert(display.get());
  // Installed again at each opening, in case another handler has been set since. Ours is never
  // saved as the previous one, or on_x_error() would call itself without end.
  if (XErrorHandler previous = XSetErrorHandler(&on_x_error); previous != &on_x_error)
    others_handler = previous;
  return display;
}

// The bytes of a window's property, "" when it has none of that type.
std::string property(Display* display, Window window, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* value = nullptr;
  // Reads at most 1024 units of four bytes, so 4096 bytes of text. A property of another type
  // comes with no items and also ends as "".
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                         &actual, &format, &count, &left, &value) != Success ||
      !value)
    return "";
  // Items of 32 bits come as longs.
  const std::size_t size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
  // Where a long has 8 bytes, two items of format 32 make 16 bytes here, though the property
  // itself holds 8.
  std::string bytes(reinterpret_cast<const char*>(value), count * size);
  XFree(value);
  return bytes;
}

bool shown_by(Display* display, Window window, pid_t process) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  const std::string pid = property(display, window, "_NET_WM_PID", XA_CARDINAL);
  // The size must be that of exactly one long before the bytes are read as one; a window without
  // the property gives "" and does not match.
  return pid.size() == sizeof(long) && *reinterpret_cast<const long*>(pid.data()) == process;
}

}  // namespace

std::vector<WindowId> windows_of(pid_t process) {
  const DisplayPtr display = open_display();
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<WindowId> found;
  // With no window manager on the test's display, each top-level window is a child of the
  // root, in stacking order.
  if (!XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children,
                  &count))
    return found;
  // XQueryTree lists the children from bottom to top, so the last window found is the topmost.
  for (unsigned int i = 0; i < count; ++i)
    if (shown_by(display.get(), children[i], process)) found.push_back(children[i]);
  XFree(children);
  return found;
}

std::string title_of(WindowId window) {
  const DisplayPtr display = open_display();
  // GTK names its windows in UTF-8.
  return property(display.get(), window, "_NET_WM_NAME",
                  XInternAtom(display.get(), "UTF8_STRING", False));
}

void close_window(WindowId window) {
  const DisplayPtr display = open_display();
  XEvent event{};
  // Asks the window to close, as a window manager does for its close button; the program decides
  // what to do.
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, the event goes to the client that created the window.
  XSendEvent(display.get(), window, False, NoEventMask, &event);
  XSync(display.get(), False);
}

void move_window(WindowId window, int x, int y) {
  const DisplayPtr display = open_display();
  XMoveWindow(display.get(), window, x, y);
  // Waits until the server has handled the move, so a rect_of() that follows does not overtake it.
  XSync(display.get(), False);
}

ScreenRect rect_of(WindowId window) {
  const DisplayPtr display = open_display();
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display.get(), window, &attributes)) return {};
  // The position is relative to the parent, which for a child of the root means the screen.
  return {attributes.x, attributes.y, attributes.width, attributes.height};
}

bool is_popup(WindowId window) {
  const DisplayPtr display = open_display();
  XWindowAttributes attributes{};
  // Override-redirect marks windows that bypass the window manager, as menus and tooltips do.
  return XGetWindowAttributes(display.get(), window, &attributes) &&
         attributes.override_redirect;
}

bool is_modal(WindowId window) {
  const DisplayPtr display = open_display();
  const std::string states = property(display.get(), window, "_NET_WM_STATE", XA_ATOM);
  const Atom modal = XInternAtom(display.get(), "_NET_WM_STATE_MODAL", False);
  // The property is a list of atoms, each in a long: with 8-byte longs, two states are read at 0
  // and 8.
  for (std::size_t at = 0; at + sizeof(long) <= states.size(); at += sizeof(long))
    if (static_cast<Atom>(*reinterpret_cast<const long*>(states.data() + at)) == modal)
      return true;
  return false;
}

void raise_and_focus(WindowId window) {
  const DisplayPtr display = open_display();
  XRaiseWindow(display.get(), window);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display.get(), DefaultRootWindow(display.get()), &root, &parent, &children,
                 &count)) {
    // Windows transient for this one, such as its dialogs, are raised after it so that it does not
    // cover them. Going from bottom to top keeps their own order.
    for (unsigned int i = 0; i < count; ++i) {
      Window owner = 0;
      if (XGetTransientForHint(display.get(), children[i], &owner) && owner == window)
        XRaiseWindow(display.get(), children[i]);
    }
    XFree(children);
  }
  // The server refuses focus to a window that is not viewable; on_x_error() swallows that error
  // and the focus stays where it was.
  XSetInputFocus(display.get(), window, RevertToParent, CurrentTime);
  XSync(display.get(), False);
}

}  // namespace testing_support
