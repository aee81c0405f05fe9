// Running the real main loop from a test: waiting for something to happen, showing a window
// with the keyboard focus, and answering the modal boxes a handler opens.
#pragma once

#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

using namespace std::chrono_literals;

// Runs the main loop until done() holds; false if it still does not after timeout.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

// Runs the main loop until nothing is pending.
void pump();

// Shows the window and waits until it is drawn and holds the keyboard focus.
bool show_and_focus(Gtk::Window& window);

// What a modal message box showed.
struct MessageBoxSeen {
  std::string title;
  std::string text;
};

// From now on, every message box that opens is read and closed with OK; the boxes seen so far.
class MessageBoxAnswerer {
 public:
  // ToStderr also writes "title|text" for each box, for tests that watch another process.
  enum class Echo { No, ToStderr };
  explicit MessageBoxAnswerer(Echo echo = Echo::No);
  ~MessageBoxAnswerer();
  const std::vector<MessageBoxSeen>& seen() const { return seen_; }

 private:
  bool answer();
  Echo echo_;
  std::vector<MessageBoxSeen> seen_;
  sigc::connection poll_;
};

}  // namespace testing_support
