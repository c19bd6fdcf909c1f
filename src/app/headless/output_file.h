#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "session/error_text.h"

namespace framberg {

// How writing one output went: no error when every byte of it was written.
struct WriteResult {
  std::string error;  // why not, as the system says it ("No space left on device")
  explicit operator bool() const { return error.empty(); }
};

// One output of a run, written whole or not at all. The bytes go to a fresh temporary file in
// the output's folder, which takes the output's name only once every byte is written: a run
// killed half-way, a full disk or a failing write never leaves a cut file under that name, and
// an earlier run's file stays whole until it is replaced. A name that is a link to a file
// replaces the file it leads to. A name that is a device or a pipe (/dev/null, /dev/stdout) is
// written straight instead, and never waited on while it opens.
class OutputFile {
 public:
  explicit OutputFile(std::string path) : path_(std::move(path)) { open(); }
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(std::string_view bytes) {
    if (!ok()) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) flush();
  }
  // Writes what is left and gives the file its name.
  WriteResult finish() {
    flush();
    if (fd_ >= 0 && ::close(fd_) != 0) fail();
    fd_ = -1;
    if (ok() && !temporary_.empty()) {
      if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        fail();
      } else {
        temporary_.clear();
      }
    }
    return {error_};
  }
  bool ok() const { return error_.empty(); }

 private:
  static constexpr std::size_t kBufferBytes = 64 * 1024;
  static constexpr std::string_view kNameLetters =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static constexpr int kFreshLetters = 6;
  // A fresh name is nearly always free at the first try.
  static constexpr int kFreshNameTries = 100;

  void fail() {
    if (error_.empty()) error_ = error_text(errno);
  }

  void open() {
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return fail();
    if (exists && S_ISDIR(status.st_mode)) {
      errno = EISDIR;
      return fail();
    }
    if (exists && !S_ISREG(status.st_mode)) {
      // A pipe with nobody reading it fails at once instead of holding the run up.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) return fail();
      const int flags = ::fcntl(fd_, F_GETFL);
      if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) fail();
      return;
    }
    struct stat link {};
    if (exists && ::lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      // A link stays a link: the file it leads to is the one replaced (/dev/stdout sent to a
      // file, too, which leaves /dev alone).
      char* real = ::realpath(path_.c_str(), nullptr);
      if (real == nullptr) return fail();
      path_ = real;
      std::free(real);
    }
    if (!create_temporary()) return fail();
    // A new file has the permissions the system gave it; one that replaces a file, that file's.
    if (exists && ::fchmod(fd_, status.st_mode & 07777) != 0) fail();
  }

  // A fresh file beside the output under a short name of its own, so that it fits wherever the
  // output's own name fits. Made with the permissions of any new file: the system applies the
  // process's umask, which is never read, as reading it means changing it for every thread.
  bool create_temporary() {
    const std::size_t slash = path_.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    std::random_device source;
    for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
      std::string name = folder + ".framberg-";
      for (int i = 0; i < kFreshLetters; ++i) name += kNameLetters[source() % kNameLetters.size()];
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        temporary_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  void flush() {
    std::string_view rest = buffer_;
    while (ok() && !rest.empty()) {
      const ssize_t written = ::write(fd_, rest.data(), rest.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        if (written == 0) errno = EIO;
        fail();
        break;
      }
      rest.remove_prefix(static_cast<std::size_t>(written));
    }
    buffer_.clear();
  }

  std::string path_;
  std::string temporary_;  // while the output is written under another name
  int fd_ = -1;
  std::string buffer_;
  std::string error_;
};

}  // namespace framberg
