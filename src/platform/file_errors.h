// File system failures as numbered errors, each with a message a person can read.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

inline constexpr int kErrBadFileName = 52;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrDeviceIO = 57;
inline constexpr int kErrDeviceUnavailable = 68;
inline constexpr int kErrPathFileAccess = 75;
inline constexpr int kErrPathNotFound = 76;

class FileError : public std::runtime_error {
 public:
  FileError(int number, const std::string& description)
      : std::runtime_error(description), Number(number) {}
  const int Number;
};

// Reads the date and time stamp of the file named by PathName; throws FileError when it
// cannot. The stamp itself is of no use to any caller, so it is not returned.
void FileDateTime(const std::string& PathName);

// Turns errno from a failed call on Path into its numbered error.
FileError FileErrorFromErrno(int error, const std::string& Path);

}  // namespace platform
