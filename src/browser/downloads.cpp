/*
 * Turns responses into downloads and follows each one until it ends. decide_policy asks the engine
 * for a download, the shared context announces it through started, and start keeps a record of it
 * whose address is the data of its signal handlers. The engine then asks for a destination, and
 * the record queues in waiting_, because one save dialog is open at a time. on_answer gives the
 * download its path or cancels it, then asks about the next in the queue. Saved, failed or
 * cancelled, a download ends in on_finished, which destroys the record.
 */
#include "browser/downloads.h"

#include <gtkmm/window.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cmath>

#include "browser/download_name.h"
#include "config.h"
#include "platform/translation.h"

namespace browser {
namespace {

// Headers are null for a response that did not come over HTTP, which is then no attachment.
// disposition is filled in only when the call succeeds, so the early return has nothing to free.
bool is_attachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  char* disposition = nullptr;
  if (!headers || !soup_message_headers_get_content_disposition(headers, &disposition, nullptr))
    return false;
  const bool attachment = g_ascii_strcasecmp(disposition, "attachment") == 0;
  g_free(disposition);
  return attachment;
}

// For a view that is in no window, GTK returns the topmost widget it finds instead, possibly the
// view itself. The check turns that into null, and the dialog is asked for without a parent.
Gtk::Window* window_of(WebKitWebView* view) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  return gtk_widget_is_toplevel(toplevel) ? Glib::wrap(GTK_WINDOW(toplevel)) : nullptr;
}

}  // namespace

// One download under way. Handlers and waiting_ hold its plain address, so it is allocated on its
// own and must not move; it holds a reference to the engine's object for as long as it lives.
struct Downloads::Download {
  Downloads& owner;
  WebKitDownload* download;
  std::string name;  // as offered in the save dialog
  std::string path;  // where it is saved, once the user has said
  // The last value sent to the gauge, 0 to 10000; -1 until one has been sent.
  int32_t progress = -1;
  bool failed = false;
  EngineConnections connections;

  Download(Downloads& owner, WebKitDownload* download)
      : owner(owner), download(WEBKIT_DOWNLOAD(g_object_ref(download))) {}
  ~Download() {
    connections.disconnect_all();
    g_object_unref(download);
  }
};

struct DownloadSignals {
  using Download = Downloads::Download;

  // What the view cannot show, or what the site offers as a file, becomes a download.
  static gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    // A frame or an image inside a page is left to the engine's usual handling; only the main
    // page's response may become a download.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response_decision))
      return FALSE;
    if (webkit_response_policy_decision_is_mime_type_supported(response_decision) &&
        !is_attachment(webkit_response_policy_decision_get_response(response_decision)))
      return FALSE;
    webkit_policy_decision_download(decision);
    return TRUE;
  }

  static void started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    auto* self = static_cast<Downloads*>(data);
    // The engine's context is shared by every view; each view takes its own downloads.
    if (webkit_download_get_web_view(download) != self->view_) return;
    Guarded([&] { self->start(download); });
  }

  static gboolean decide_destination(WebKitDownload*, gchar* suggested, gpointer data) {
    auto* download = static_cast<Download*>(data);
    // A missing suggestion is passed on as an empty one, which SafeFileName turns into "download".
    Guarded([&] { download->owner.ask(*download, suggested ? suggested : ""); });
    // The download waits until the user has answered.
    return TRUE;
  }

  static void progress(GObject*, GParamSpec*, gpointer data) {
    auto* download = static_cast<Download*>(data);
    Guarded([&] { download->owner.on_progress(*download); });
  }

  static void failed(WebKitDownload*, GError* error, gpointer data) {
    auto* download = static_cast<Download*>(data);
    Guarded([&] { download->owner.on_failed(*download, error); });
  }

  static void finished(WebKitDownload*, gpointer data) {
    auto* download = static_cast<Download*>(data);
    Guarded([&] { download->owner.on_finished(*download); });
  }
};

Downloads::Downloads(WebKitWebView* view, BrowserControl& control)
    : view_(view), control_(control), chooser_(std::make_unique<SaveDialogChooser>()) {
  connections_.connect(view_, "decide-policy", G_CALLBACK(DownloadSignals::decide_policy), this);
  connections_.connect(webkit_web_view_get_context(view_), "download-started",
                       G_CALLBACK(DownloadSignals::started), this);
}

Downloads::~Downloads() {
  // The callback given to the chooser uses this object and its queue, so the chooser goes before
  // the records do.
  chooser_.reset();
  connections_.disconnect_all();
  for (auto& download : downloads_) {
    // Cancelling makes the engine report a failure and an end. Were the handlers still connected,
    // on_finished would remove the record from downloads_ while this loop walks over it.
    download->connections.disconnect_all();
    webkit_download_cancel(download->download);
  }
}

void Downloads::start(WebKitDownload* webkit_download) {
  auto& download = *downloads_.emplace_back(std::make_unique<Download>(*this, webkit_download));
  download.connections.connect(webkit_download, "decide-destination",
                               G_CALLBACK(DownloadSignals::decide_destination), &download);
  download.connections.connect(webkit_download, "notify::estimated-progress",
                               G_CALLBACK(DownloadSignals::progress), &download);
  download.connections.connect(webkit_download, "failed", G_CALLBACK(DownloadSignals::failed),
                               &download);
  download.connections.connect(webkit_download, "finished", G_CALLBACK(DownloadSignals::finished),
                               &download);
}

void Downloads::ask(Download& download, const std::string& suggested_name) {
  download.name = SafeFileName(suggested_name);
  waiting_.push_back(&download);
  // Only the first entry opens a dialog. With one already open the size is 2 or more, and
  // on_answer gets to the newcomer later.
  if (waiting_.size() == 1) ask_next();
}

void Downloads::ask_next() {
  if (waiting_.empty()) return;
  chooser_->choose(window_of(view_), waiting_.front()->name,
                   [this](std::optional<std::string> path) { on_answer(std::move(path)); });
}

// Expects one answer for each choose: it takes the front entry without checking that there is one,
// and a second answer would be applied to the next download. The entry leaves the queue before its
// download is saved or cancelled, so a forget that follows no longer finds it there.
void Downloads::on_answer(std::optional<std::string> path) {
  Download* asked = waiting_.front();  // null when it ended while the dialog was open
  waiting_.pop_front();
  if (asked && path && !path->empty())
    save_to(*asked, *path);
  else if (asked)
    webkit_download_cancel(asked->download);
  ask_next();
}

void Downloads::save_to(Download& download, const std::string& path) {
  download.path = path;
  // The conversion needs an absolute path and gives null for any other; the download is then
  // cancelled, since it would otherwise wait for a destination for good.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) {
    webkit_download_cancel(download.download);
    return;
  }
  // The dialog has asked before an existing file is replaced.
  webkit_download_set_allow_overwrite(download.download, TRUE);
  webkit_download_set_destination(download.download, uri);
  g_free(uri);
  control_.StatusTextChange.emit(_(config::kStatusDownloading) + download.name + "\u2026");
}

void Downloads::on_progress(Download& download) {
  const double progress = webkit_download_get_estimated_progress(download.download);
  // Steps are ten-thousandths: 0.25 gives 2500, and 0.25004 rounds to 2500 as well, so the second
  // is dropped as no change.
  const auto value = static_cast<int32_t>(std::lround(progress * 10000));
  if (value == download.progress) return;
  download.progress = value;
  control_.ProgressChange.emit(value, 10000);
}

void Downloads::on_failed(Download& download, const GError* error) {
  // The engine reports finished after failed too; the flag keeps on_finished from announcing the
  // file as saved.
  download.failed = true;
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
    control_.StatusTextChange.emit(_(config::kStatusDownloadCancelled) + download.name);
  else
    control_.StatusTextChange.emit(_(config::kStatusDownloadFailed) + download.name + ": " +
                                   error->message);
}

void Downloads::on_finished(Download& download) {
  // A download that never sent a step has nothing to close on the gauge, so the final -1 is left
  // out.
  if (download.progress >= 0) control_.ProgressChange.emit(-1, 10000);
  if (!download.failed)
    control_.StatusTextChange.emit(_(config::kStatusDownloadSaved) + download.path);
  forget(download);
}

void Downloads::forget(Download& download) {
  // The one being asked about keeps its place until the dialog answers.
  if (!waiting_.empty() && waiting_.front() == &download) waiting_.front() = nullptr;
  std::erase(waiting_, &download);
  // Destroys the record, which disconnects its handlers and drops its reference. download refers
  // to nothing after this, so forget has to be the last thing done with it.
  downloads_.remove_if([&](const auto& held) { return held.get() == &download; });
}

}  // namespace browser
