/*
 * Finds the message of the exception being handled by throwing it again and catching it by type,
 * then shows it.
 */
#include "app/failure_boundary.h"

#include <exception>
#include <string>

#include <glibmm/error.h>

#include "config.h"
#include "platform/message_box.h"
#include "platform/translation.h"

namespace app {
namespace {

std::string current_failure_message() {
  try {
    // Rethrows the current exception; with none being handled, this would end the program through
    // std::terminate.
    throw;
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (const Glib::Error& failure) {
    return failure.what();
  } catch (...) {
    return _("An unknown failure occurred.");
  }
}

}  // namespace

void ReportFailure() {
  platform::MsgBox(current_failure_message(), std::string(config::kAppTitle));
}

}  // namespace app
