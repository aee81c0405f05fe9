/*
 * Turns key presses, mouse buttons and Ctrl with the wheel into calls on the browser control or
 * the printing object. The static handlers look an event up in the tables and pass the action to
 * PageKeys::run, while scrolling goes to on_ctrl_scroll. The answer travels back to GTK as the
 * handler's result: true ends the event there, false lets the page have it.
 */
#include "browser/page_keys.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cmath>

namespace browser {

// Modifiers must match exactly, so Ctrl+Shift+R is not Reload. Letters must be listed in lower
// case, because key_press lowers the key before comparing. With Caps Lock on, Ctrl+R still
// matches: the R becomes r, and the default modifier mask leaves Caps Lock out.
const PageKeys::Key PageKeys::kKeys[] = {
    {GDK_KEY_F5, GdkModifierType(0), Action::Reload},
    {GDK_KEY_r, GDK_CONTROL_MASK, Action::Reload},
    {GDK_KEY_Escape, GdkModifierType(0), Action::Stop},
    {GDK_KEY_Left, GDK_MOD1_MASK, Action::Back},
    {GDK_KEY_Right, GDK_MOD1_MASK, Action::Forward},
    // Plus is a shifted key on many keyboards, and Ctrl+= is where it is without Shift.
    {GDK_KEY_plus, GDK_CONTROL_MASK, Action::Larger},
    {GDK_KEY_plus, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK), Action::Larger},
    {GDK_KEY_equal, GDK_CONTROL_MASK, Action::Larger},
    {GDK_KEY_KP_Add, GDK_CONTROL_MASK, Action::Larger},
    {GDK_KEY_minus, GDK_CONTROL_MASK, Action::Smaller},
    {GDK_KEY_KP_Subtract, GDK_CONTROL_MASK, Action::Smaller},
    {GDK_KEY_0, GDK_CONTROL_MASK, Action::Medium},
    {GDK_KEY_KP_0, GDK_CONTROL_MASK, Action::Medium},
    {GDK_KEY_p, GDK_CONTROL_MASK, Action::Print},
};

// The mouse's back and forward buttons.
const PageKeys::Button PageKeys::kButtons[] = {
    {8, Action::Back},
    {9, Action::Forward},
};

struct PageKeySignals {
  static gboolean key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<PageKeys*>(data);
    const guint keyval = gdk_keyval_to_lower(event->keyval);
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    for (const PageKeys::Key& key : PageKeys::kKeys)
      if (key.keyval == keyval && key.modifiers == modifiers) return run(self, key.action);
    return FALSE;
  }

  static gboolean button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    // A double click sends two plain presses and then GDK_2BUTTON_PRESS. Acting on that one as
    // well would go back three pages for two clicks.
    if (event->type != GDK_BUTTON_PRESS) return FALSE;
    auto* self = static_cast<PageKeys*>(data);
    for (const PageKeys::Button& button : PageKeys::kButtons)
      if (button.button == event->button) return run(self, button.action);
    return FALSE;
  }

  static gboolean scroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return FALSE;
    auto* self = static_cast<PageKeys*>(data);
    bool done = false;
    Guarded([&] { done = self->on_ctrl_scroll(*event); });
    return done;
  }

  static gboolean run(PageKeys* self, PageKeys::Action action) {
    // Stays false unless the action reports that it was carried out, so the page gets the event
    // otherwise.
    bool done = false;
    Guarded([&] { done = self->run(action); });
    return done;
  }
};

PageKeys::PageKeys(WebKitWebView* view, BrowserControl& control, PagePrinting& printing)
    : view_(view), control_(control), printing_(printing) {
  connections_.connect(view_, "key-press-event", G_CALLBACK(PageKeySignals::key_press), this);
  connections_.connect(view_, "button-press-event", G_CALLBACK(PageKeySignals::button_press),
                       this);
  connections_.connect(view_, "scroll-event", G_CALLBACK(PageKeySignals::scroll), this);
}

bool PageKeys::run(Action action) {
  switch (action) {
    case Action::Reload:
      control_.Refresh();
      return true;
    case Action::Stop:
      // While nothing loads, Escape is the page's own.
      if (!webkit_web_view_is_loading(view_)) return false;
      control_.Stop();
      return true;
    case Action::Back:
      if (!webkit_web_view_can_go_back(view_)) return false;
      control_.GoBack();
      return true;
    case Action::Forward:
      if (!webkit_web_view_can_go_forward(view_)) return false;
      control_.GoForward();
      return true;
    case Action::Larger:
      step_text_size(TextSizeStep::Larger);
      return true;
    case Action::Smaller:
      step_text_size(TextSizeStep::Smaller);
      return true;
    case Action::Medium:
      step_text_size(TextSizeStep::Medium);
      return true;
    case Action::Print:
      printing_.print();
      return true;
  }
  return false;
}

bool PageKeys::on_ctrl_scroll(const GdkEventScroll& scroll) {
  switch (scroll.direction) {
    case GDK_SCROLL_UP:
      step_text_size(TextSizeStep::Larger);
      return true;
    case GDK_SCROLL_DOWN:
      step_text_size(TextSizeStep::Smaller);
      return true;
    case GDK_SCROLL_SMOOTH:
      // Small movements add up until they make a notch: 0.4 three times gives 0.4, 0.8 and 1.2,
      // and the third makes the text one size smaller. The remaining 0.2 is dropped, and one large
      // movement still gives a single step. Upward movement is negative, so turning back cancels
      // what was gathered.
      smooth_scroll_ += scroll.delta_y;
      // Answers true even without a step, or the page would scroll while the notch is still
      // building up.
      if (std::abs(smooth_scroll_) < 1) return true;
      step_text_size(smooth_scroll_ < 0 ? TextSizeStep::Larger : TextSizeStep::Smaller);
      smooth_scroll_ = 0;
      return true;
    case GDK_SCROLL_LEFT:
    case GDK_SCROLL_RIGHT:
      return false;
  }
  return false;
}

void PageKeys::step_text_size(TextSizeStep step) {
  // The current zoom is read from the view each time and not remembered here, so a size set by
  // other means is where the next step starts.
  control_.ExecWB(OLECMDID_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER,
                  SteppedTextSize(webkit_web_view_get_zoom_level(view_), step));
}

}  // namespace browser
