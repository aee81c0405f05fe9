/*
 * Starts a script in the page and waits in run_until for its callback to mark the answer they
 * share as done; a script that fails or is late gives nothing.
 */
#include "page_script.h"

#include <webkit2/webkit2.h>

#include <memory>

#include "gui_support.h"

namespace testing_support {
namespace {

struct Answer {
  bool done = false;
  std::optional<std::string> value;
};

void answered(GObject* view, GAsyncResult* result, gpointer data) {
  // Held here too, so that an answer after the time-out lands somewhere.
  std::unique_ptr<std::shared_ptr<Answer>> answer(static_cast<std::shared_ptr<Answer>*>(data));
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value) {
    std::unique_ptr<char, decltype(&g_free)> text(jsc_value_to_string(value), &g_free);
    (*answer)->value = text.get();
    g_object_unref(value);
  }
  // A failed script leaves value empty but still sets done below, so the wait ends at once instead
  // of lasting the whole timeout.
  if (error) g_error_free(error);
  (*answer)->done = true;
}

}  // namespace

std::optional<std::string> run_script(WebKitWebView* view, const std::string& script,
                                      std::chrono::milliseconds timeout) {
  auto answer = std::make_shared<Answer>();
  // The callback deletes this heap-held share; a pointer to the local one would dangle after a
  // time-out.
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, answered,
                                      new std::shared_ptr<Answer>(answer));
  if (!run_until([&] { return answer->done; }, timeout)) return std::nullopt;
  return answer->value;
}

}  // namespace testing_support
