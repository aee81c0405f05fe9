// What the control does as a browser beyond its members: its own pages, downloads, new
// windows, script dialogs, the page's keys, and the end of the page's process with the
// window. Built once the view's own handlers are in place, and gone before the view.
#pragma once

#include "browser/browser_control.h"
#include "browser/downloads.h"
#include "browser/error_pages.h"
#include "browser/new_windows.h"
#include "browser/page_keys.h"
#include "browser/page_process.h"
#include "browser/script_dialogs.h"

namespace browser {

struct PageBehaviour {
  PageBehaviour(WebKitWebView* view, BrowserControl& control)
      : error_pages(view, control),
        downloads(view, control),
        new_windows(view),
        script_dialogs(view, [this] { error_pages.stop_page(); }),
        printing(view),
        page_keys(view, control, printing),
        page_process(view) {
    RestrictPages(view);
  }

  ErrorPages error_pages;
  Downloads downloads;
  NewWindows new_windows;
  ScriptDialogs script_dialogs;
  PagePrinting printing;
  PageKeys page_keys;
  PageProcess page_process;
};

}  // namespace browser
