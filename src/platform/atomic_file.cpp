/*
 * Writes a whole file through GLib and reports the outcome as a standard error code. When GLib
 * fails, errno_of translates its error kind back into an errno value, which ReplaceFile wraps in
 * the generic category.
 */
#include "platform/atomic_file.h"

#include <glib.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

// GLib reports file errors by kind; each kind stands for one errno value.
int errno_of(const GError* error) {
  // GLib numbers its kinds independently of errno, so they cannot simply be cast.
  static constexpr std::pair<GFileError, int> kErrnos[] = {
      {G_FILE_ERROR_EXIST, EEXIST},   {G_FILE_ERROR_ISDIR, EISDIR},
      {G_FILE_ERROR_ACCES, EACCES},   {G_FILE_ERROR_NAMETOOLONG, ENAMETOOLONG},
      {G_FILE_ERROR_NOENT, ENOENT},   {G_FILE_ERROR_NOTDIR, ENOTDIR},
      {G_FILE_ERROR_NXIO, ENXIO},     {G_FILE_ERROR_NODEV, ENODEV},
      {G_FILE_ERROR_ROFS, EROFS},     {G_FILE_ERROR_TXTBSY, ETXTBSY},
      {G_FILE_ERROR_FAULT, EFAULT},   {G_FILE_ERROR_LOOP, ELOOP},
      {G_FILE_ERROR_NOSPC, ENOSPC},   {G_FILE_ERROR_NOMEM, ENOMEM},
      {G_FILE_ERROR_MFILE, EMFILE},   {G_FILE_ERROR_NFILE, ENFILE},
      {G_FILE_ERROR_BADF, EBADF},     {G_FILE_ERROR_INVAL, EINVAL},
      {G_FILE_ERROR_PIPE, EPIPE},     {G_FILE_ERROR_AGAIN, EAGAIN},
      {G_FILE_ERROR_INTR, EINTR},     {G_FILE_ERROR_IO, EIO},
      {G_FILE_ERROR_PERM, EPERM},     {G_FILE_ERROR_NOSYS, ENOSYS},
  };
  // Codes have meaning only within their domain: another domain's error could carry the same
  // number.
  if (error->domain == G_FILE_ERROR)
    for (const auto& [kind, number] : kErrnos)
      if (error->code == kind) return number;
  // A kind without an errno of its own, such as G_FILE_ERROR_FAILED, is reported as a plain
  // input/output error, never as success.
  return EIO;
}

}  // namespace

std::error_code ReplaceFile(const std::string& path, std::string_view contents, mode_t mode) {
  GError* error = nullptr;
  // CONSISTENT asks for the old or the new contents and no mixture, DURABLE for the flush to disk.
  // The explicit length lets contents hold zero bytes.
  if (g_file_set_contents_full(
          path.c_str(), contents.data(), static_cast<gssize>(contents.size()),
          GFileSetContentsFlags(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
          static_cast<int>(mode), &error))
    return {};
  // The number is taken before the error is freed.
  const int number = errno_of(error);
  g_error_free(error);
  return {number, std::generic_category()};
}

}  // namespace platform
