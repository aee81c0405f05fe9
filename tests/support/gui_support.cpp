/*
 * Turns the default main loop from within a test, and closes message boxes from a timer that keeps
 * firing inside a box's nested loop.
 */
#include "gui_support.h"

#include <glibmm/main.h>
#include <gtkmm/messagedialog.h>

#include <iostream>
#include <thread>

namespace testing_support {

// Tests done() before the deadline, so a condition that already holds returns true without running
// the loop, even with a zero timeout.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto context = Glib::MainContext::get_default();
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // The iteration does not block, so the deadline is still checked when no event arrives; the
    // short sleep avoids spinning.
    if (!context->iteration(false)) std::this_thread::sleep_for(1ms);
  }
  return true;
}

void pump() {
  auto context = Glib::MainContext::get_default();
  while (context->pending()) context->iteration(false);
}

bool show_and_focus(Gtk::Window& window) {
  window.show();
  window.present();
  return run_until([&] { return window.get_mapped() && window.is_active(); });
}

MessageBoxAnswerer::MessageBoxAnswerer(Echo echo) : echo_(echo) {
  // A modal box runs its own loop, so it is found from a timer rather than waited for.
  poll_ = Glib::signal_timeout().connect([this] { return answer(); }, 20);
}

// The timer's callback captures this and must not outlive it.
MessageBoxAnswerer::~MessageBoxAnswerer() { poll_.disconnect(); }

bool MessageBoxAnswerer::answer() {
  for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
    auto* box = dynamic_cast<Gtk::MessageDialog*>(window);
    if (!box || !box->get_visible()) continue;
    seen_.push_back({box->get_title(), box->property_text().get_value()});
    if (echo_ == Echo::ToStderr) std::cerr << seen_.back().title << '|' << seen_.back().text << std::endl;
    box->response(Gtk::RESPONSE_OK);
  }
  // True keeps the timer running for later boxes.
  return true;
}

}  // namespace testing_support
