// The embedded browser as the window sees it: its members and its events.
// WebKitBrowser implements it on the engine; the GUI tests use a fake.
#pragma once

#include <sigc++/signal.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "browser/command_state_ids.h"

namespace Gtk {
class Widget;
}

namespace browser {

// Commands and options of ExecWB.
inline constexpr int32_t OLECMDID_SAVEAS = 4;
inline constexpr int32_t OLECMDID_CUT = 11;
inline constexpr int32_t OLECMDID_COPY = 12;
inline constexpr int32_t OLECMDID_PASTE = 13;
inline constexpr int32_t OLECMDID_SELECTALL = 17;
inline constexpr int32_t OLECMDID_ZOOM = 19;
inline constexpr int32_t OLECMDID_FIND = 32;
inline constexpr int32_t OLECMDEXECOPT_PROMPTUSER = 1;
inline constexpr int32_t OLECMDEXECOPT_DONTPROMPTUSER = 2;

// A member that could not do what was asked; the message says why, for a person.
class BrowserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BrowserControl {
 public:
  BrowserControl() = default;
  BrowserControl(const BrowserControl&) = delete;
  BrowserControl& operator=(const BrowserControl&) = delete;
  virtual ~BrowserControl() = default;

  // The control's own window, placed by the form like any other control.
  virtual Gtk::Widget& widget() = 0;

  virtual void Navigate(const std::string& URL) = 0;
  virtual void Navigate2(const std::string& URL) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Stop() = 0;
  virtual void Refresh() = 0;
  virtual void ExecWB(int32_t cmdID, int32_t cmdexecopt, std::optional<int32_t> pvaIn = {}) = 0;
  virtual std::string LocationURL() const = 0;
  virtual std::string LocationName() const = 0;
  virtual void SetFocus() = 0;

  sigc::signal<void(const std::string& Text)> StatusTextChange;
  sigc::signal<void(int32_t Progress, int32_t ProgressMax)> ProgressChange;
  sigc::signal<void(int32_t Command, bool Enable)> CommandStateChange;
  sigc::signal<void()> NavigateComplete2;
  // The page's name, each time it is learned or changes after NavigateComplete2.
  sigc::signal<void(const std::string& Text)> TitleChange;
};

}  // namespace browser
