#include "platform/progress_bar.h"

namespace platform {

ProgressBar::ProgressBar() {
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(gobj())), "Progress");
}

void ProgressBar::SetValue(float value) {
  if (!(value >= Min && value <= Max)) throw std::out_of_range("Invalid property value");
  value_ = value;
  set_fraction((value_ - Min) / (Max - Min));
}

void ProgressBar::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

void ProgressBar::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
}

}  // namespace platform
