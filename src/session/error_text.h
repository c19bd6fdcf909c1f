#pragma once

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace framberg {

struct ErrorText {
  int error;
  const char* text;
};

// The texts of the errors a file call gives, as the native build's C library words them, so
// that a message reads the same from every build (the WebAssembly one's library words several
// of them otherwise). Defined here, not in a source file, so that every layer above can use it.
inline constexpr std::array<ErrorText, 36> ErrorTextTable{{
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EINTR, "Interrupted system call"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {EBADF, "Bad file descriptor"},
    {EAGAIN, "Resource temporarily unavailable"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EFAULT, "Bad address"},
    {EBUSY, "Device or resource busy"},
    {EEXIST, "File exists"},
    {EXDEV, "Invalid cross-device link"},
    {ENODEV, "No such device"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ETXTBSY, "Text file busy"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {ESPIPE, "Illegal seek"},
    {EROFS, "Read-only file system"},
    {EMLINK, "Too many links"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOSYS, "Function not implemented"},
    {ENOTEMPTY, "Directory not empty"},
    {ELOOP, "Too many levels of symbolic links"},
    {EOVERFLOW, "Value too large for defined data type"},
    {EILSEQ, "Invalid or incomplete multibyte or wide character"},
    {EOPNOTSUPP, "Operation not supported"},
    {EDQUOT, "Disk quota exceeded"},
    {ESTALE, "Stale file handle"},
    {ENOLCK, "No locks available"},
}};

// The text of an errno; one no file call is known to give keeps the C library's own.
inline std::string error_text(int error) {
  for (const ErrorText& entry : ErrorTextTable) {
    if (entry.error == error) return entry.text;
  }
  return std::strerror(error);
}

}  // namespace framberg
