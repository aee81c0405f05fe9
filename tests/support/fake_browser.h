// A browser control that records what the window asks of it and raises its events on demand.
#pragma once

#include <gtkmm/drawingarea.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browser/browser_control.h"

namespace testing_support {

class FakeBrowser : public browser::BrowserControl {
 public:
  struct Call {
    std::string member;  // "Navigate", "Navigate2", "GoBack", "ExecWB", ...
    std::string URL;     // for Navigate and Navigate2
    int32_t cmdID = 0, cmdexecopt = 0;
    std::optional<int32_t> pvaIn;
    bool operator==(const Call&) const = default;
  };

  FakeBrowser();

  Gtk::Widget& widget() override { return view_; }
  void Navigate(const std::string& URL) override;
  void Navigate2(const std::string& URL) override;
  void GoBack() override;
  void GoForward() override;
  void Stop() override;
  void Refresh() override;
  void ExecWB(int32_t cmdID, int32_t cmdexecopt, std::optional<int32_t> pvaIn = {}) override;
  std::string LocationURL() const override;
  std::string LocationName() const override;
  void SetFocus() override;

  std::vector<Call> calls;
  // Members named here throw BrowserError instead of doing their work.
  std::set<std::string> failing;
  std::string location_url;
  std::string location_name;

 private:
  void record(Call call);
  Gtk::DrawingArea view_;
};

}  // namespace testing_support
