#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>

#include "platform/line_input.h"
#include "platform/stop.h"

namespace framberg {
namespace {

// A profile line is a few dozen bytes; reading stops here so that a huge file costs nothing.
constexpr std::size_t kMaxLineBytes = 1 << 20;

constexpr const char* kFileNotFound = "File not found";
constexpr const char* kPathNotFound = "Path not found";
constexpr const char* kAccessError = "Path/File access error";
constexpr const char* kPermissionDenied = "Permission denied";
constexpr const char* kDiskFull = "Disk full";
constexpr const char* kDeviceError = "Device I/O error";
constexpr const char* kPastEnd = "Input past end of file";

std::string native_name(std::string_view name) {
  std::string path(name);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The directory part with its final slash ("player1/", "/"), or "." for a bare file name.
std::string directory_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

bool directory_exists(const std::string& path) {
  struct stat status {};
  return ::stat(directory_of(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

const char* open_failure(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return directory_exists(path) ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    default:
      return kAccessError;
  }
}

// A file-size limit counts as a full disk: either way the text did not fit.
const char* write_failure(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG ? kDiskFull : kDeviceError;
}

// Closes the descriptor whatever way the scope is left.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  // Closes now and reports the error close found (a delayed write error), or 0.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::string read_first_line(int fd) {
  std::string line;
  bool any_data = false;
  std::string buffer(1 << 16, '\0');
  while (line.size() < kMaxLineBytes) {
    const ::ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      stop(kDeviceError);
    }
    if (count == 0) {
      break;
    }
    any_data = true;
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
    const std::size_t line_end = chunk.find_first_of("\r\n");
    line.append(chunk.substr(0, line_end));
    if (line_end != std::string_view::npos) {
      break;
    }
  }
  if (!any_data) {
    stop(kPastEnd);
  }
  if (line.size() > kMaxLineBytes) {
    line.resize(kMaxLineBytes);
  }
  return line;
}

// The whole of data into fd, or the errno of the failure.
int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ::ssize_t count = ::write(fd, data.data(), data.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(count));
  }
  return 0;
}

// Makes the rename itself survive a crash; the file is complete whether or not this succeeds.
void sync_directory_of(const std::string& path) {
  FileDescriptor fd(::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) {
    ::fsync(fd.get());
  }
}

}  // namespace

std::string read_text_file(std::string_view name) {
  const std::string path = native_name(name);
  // Non-blocking, so that a pipe in the file's place cannot hang the game.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    stop(open_failure(errno, path));
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    stop(kAccessError);
  }
  return first_item(read_first_line(fd.get()));
}

void write_text_file(std::string_view name, std::string_view text) {
  const std::string path = native_name(name);
  // The new contents go to a file beside the old one, which is replaced only once they are
  // safely on the disk: a crash or a full disk leaves either the old file or the new one.
  const std::string temporary = path + ".tmp";
  FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    stop(open_failure(errno, temporary));
  }
  std::string contents(text);
  contents += "\r\n";
  int error = write_all(fd.get(), contents);
  if (error == 0 && ::fsync(fd.get()) != 0) {
    error = errno;
  }
  const int close_error = fd.close();
  if (error == 0) {
    error = close_error;
  }
  const char* failure = error == 0 ? nullptr : write_failure(error);
  if (failure == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = open_failure(errno, path);
  }
  if (failure != nullptr) {
    ::unlink(temporary.c_str());
    stop(failure);
  }
  sync_directory_of(path);
}

}  // namespace framberg
