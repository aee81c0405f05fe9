// The control's own pages in the view: why a load failed, why a certificate is refused, and
// why the page's process ended (with a Reload link). They are loaded with no base address,
// so they can reach nothing but themselves.
#pragma once

#include <string>

#include "browser/browser_control.h"
#include "browser/engine_connections.h"
#include "browser/own_pages.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebViewSessionState WebKitWebViewSessionState;

namespace browser {

class ErrorPages {
 public:
  ErrorPages(WebKitWebView* view, BrowserControl& control);
  ~ErrorPages();
  ErrorPages(const ErrorPages&) = delete;
  ErrorPages& operator=(const ErrorPages&) = delete;

  // A load that the engine turned into a download; the download reports itself.
  static bool BecameDownload(const GError* error);

  // The main frame's load of address failed before anything of it was shown: shows why,
  // unless it was cancelled or a page of ours already says why.
  void show_load_failure(const std::string& address, bool before_commit, const GError* error);
  // Shows why the load of address failed, in place of what the view shows.
  void show_load_error(const std::string& address, const std::string& reason);
  // The engine may also give up a load it has just reported as refused for its
  // certificate: whether this failure is that, so that the page and its status stay.
  bool still_explains(const GError* error) const;

  // Called when a load starts; true when it is one of our pages. The status line then keeps
  // what the page reports.
  bool own_page_started();
  // Whether one of our pages is being shown or about to be.
  bool showing_own_page() const { return pending_ != Kind::None || current_ != Kind::None; }

  // Ends the page's process, and the page's script with it, and shows in the page's place
  // that the user stopped it.
  void stop_page();

 private:
  enum class Kind { None, LoadError, Certificate, Ended };
  friend struct ErrorPageSignals;

  void show(Kind kind, const std::string& html, const char* content_address);
  // The page whose process ended, as our page in its place names it.
  struct EndedPage {
    std::string address;          // as LocationURL reports it
    std::string content_address;  // the engine's, for the place in the back and forward list
  };
  // Read while the process is still there: the view forgets the address when it is ended.
  EndedPage remember_ended_page();
  void show_ended(const EndedPage& page, PageEnd why);
  void ended_page_committed();
  void forget_history();

  WebKitWebView* view_;
  BrowserControl& control_;
  Kind pending_ = Kind::None;  // loaded, not yet started
  Kind current_ = Kind::None;  // the page shown
  // The back and forward list as it was when the page's process ended; our page takes the
  // ended page's place in it instead of adding a place of its own.
  WebKitWebViewSessionState* history_ = nullptr;
  EngineConnections connections_;
};

}  // namespace browser
