// Pressing a mouse button over a page in the real engine, as the pointer would.
#pragma once

#include <gtkmm/widget.h>

#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace testing_support {

// A press and a release of the button at (x, y) of the widget's window.
void ClickButton(Gtk::Widget& widget, guint button, double x = 10, double y = 10);

// A click of the button (the first unless told) in the middle of the page's element with that id.
void ClickElement(WebKitWebView* view, const std::string& id, guint button = 1);

}  // namespace testing_support
