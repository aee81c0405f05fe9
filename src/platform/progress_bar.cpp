/*
 * Checks and keeps the value, then gives GTK its share of the range: 25 becomes a fraction of
 * 0.25.
 */
#include "platform/progress_bar.h"

#include "platform/translation.h"

namespace platform {

ProgressBar::ProgressBar() {
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(gobj())), _("Progress"));
}

void ProgressBar::SetValue(float value) {
  // The test is negated so that NaN, which fails both comparisons, is refused too.
  if (!(value >= Min && value <= Max)) throw std::out_of_range(_("Invalid property value"));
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
