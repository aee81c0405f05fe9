// A progress gauge over 0 to 100 with a single-precision value, as the window's PB.
#pragma once

#include <gtkmm/progressbar.h>

#include <stdexcept>

namespace platform {

class ProgressBar : public Gtk::ProgressBar {
 public:
  static constexpr float Min = 0.0f;
  static constexpr float Max = 100.0f;

  // Screen readers call the gauge "Progress" and read its value as a share of the whole.
  ProgressBar();

  float Value() const { return value_; }
  // Refuses a value outside Min..Max with std::out_of_range and keeps the old one.
  void SetValue(float value);

 protected:
  // The gauge's size is its rectangle alone, however wide the theme would draw it.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;

 private:
  float value_ = 0.0f;
};

}  // namespace platform
