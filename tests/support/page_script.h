// Asking the page shown by the real engine a question in JavaScript.
#pragma once

#include <chrono>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace testing_support {

// The value of script in the page, as text; nothing when it fails or does not answer in time.
std::optional<std::string> run_script(WebKitWebView* view, const std::string& script,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace testing_support
