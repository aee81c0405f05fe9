/*
 * Sorts error numbers into those that mean an absent file and the rest, for which the caller shows
 * the prompt built here.
 */
#include "app/file_check.h"

#include "platform/file_errors.h"

namespace app {

bool IsMissingFileError(int Number) {
  return Number == platform::kErrFileNotFound || Number == platform::kErrDeviceUnavailable ||
         Number == platform::kErrPathNotFound;
}

std::string FileErrorPrompt(int Number, const std::string& Description) {
  return "Error Number: " + std::to_string(Number) + "\n\r " + Description;
}

}  // namespace app
