#include "browser/page_keys.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace browser {

const PageKeys::Key PageKeys::kKeys[] = {
    {GDK_KEY_F5, GdkModifierType(0), Action::Reload},
    {GDK_KEY_r, GDK_CONTROL_MASK, Action::Reload},
    {GDK_KEY_Escape, GdkModifierType(0), Action::Stop},
    {GDK_KEY_Left, GDK_MOD1_MASK, Action::Back},
    {GDK_KEY_Right, GDK_MOD1_MASK, Action::Forward},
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
    if (event->type != GDK_BUTTON_PRESS) return FALSE;
    auto* self = static_cast<PageKeys*>(data);
    for (const PageKeys::Button& button : PageKeys::kButtons)
      if (button.button == event->button) return run(self, button.action);
    return FALSE;
  }

  static gboolean run(PageKeys* self, PageKeys::Action action) {
    bool done = false;
    Guarded([&] { done = self->run(action); });
    return done;
  }
};

PageKeys::PageKeys(WebKitWebView* view, BrowserControl& control) : view_(view), control_(control) {
  connections_.connect(view_, "key-press-event", G_CALLBACK(PageKeySignals::key_press), this);
  connections_.connect(view_, "button-press-event", G_CALLBACK(PageKeySignals::button_press),
                       this);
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
  }
  return false;
}

}  // namespace browser
