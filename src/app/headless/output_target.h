#pragma once

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/fresh_name.h"
#include "session/error_text.h"

namespace framberg {

// The file an output of either program is written into, opened by the rules they share. No open
// waits: a pipe nobody reads is refused at once. A folder at the name is refused. A device or a
// pipe, or a link to one (/dev/null, /dev/stdout), is written straight. Anything else (a file,
// nothing yet, a link to a file) gets a new file of its own, which takes the output's name when
// it is placed; a file it replaces keeps its permissions. A link at the name is replaced, never
// written through: in a shared folder anyone may have planted it. The one link followed is the
// system's way to the program's own open files (/dev/stdout sent to a file), whose file is
// replaced. Where the system allows it the new file has no name at all until it is placed, so
// that a program killed before then leaves nothing behind; elsewhere it is a hidden
// ".framberg-XXXXXX" beside the output.
class OutputTarget {
 public:
  explicit OutputTarget(const std::string& path);
  ~OutputTarget();
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // Why it could not be opened, written or placed, as the system says it; empty while all is well.
  const std::string& error() const { return error_; }
  bool ok() const { return error_.empty(); }

  // Every byte, or an error.
  void write(std::string_view bytes);
  // Gives the new file the output's name at once, the descriptor staying open for more.
  void place();
  // Closes the file and, unless something failed, gives it the output's name.
  void finish();

 private:
  void open(const std::string& path);
  void fail(int error);
  void give_hidden_name();
  void take_name();

  std::string path_;       // the name the new file takes
  std::string temporary_;  // its hidden name, while it has one
  int fd_ = -1;
  bool fresh_ = false;  // a new file, not a device or a pipe
  std::string error_;
};

// Why the folder cannot take a new file, tried with one that is gone again at once; empty when
// it can.
inline std::string folder_problem(const std::string& folder);

// Why the output cannot be written, found before anything is: a folder in its place, its folder
// missing or shut. Empty when it can be, as far as is known without writing: a device or a pipe
// is opened only when it is written.
inline std::string output_problem(const std::string& path);

namespace output_target_detail {

inline constexpr std::string_view kHiddenStart = ".framberg-";
inline constexpr std::size_t kHiddenLetters = 6;
// A fresh name is nearly always free at the first try.
inline constexpr int kFreshNameTries = 100;
// As many links as the system follows in one path.
inline constexpr int kMostLinks = 40;

inline std::string real_path(const std::string& path) {
  char* real = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string result(real);
  std::free(real);
  return result;
}

// A short name of its own, so that it fits wherever the output's own name fits.
inline std::string hidden_name(const std::string& prefix) {
  return prefix + std::string(kHiddenStart) + random_letters(kHiddenLetters);
}

inline std::string descriptor_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// /dev/stdout, /dev/fd/1, /proc/self/fd/1: links through the folder of the program's own open
// files, which lead where the program was told to write.
inline bool leads_through_own_files(std::string path) {
  const std::string own = real_path("/proc/self/fd");
  if (own.empty()) return false;
  for (int step = 0; step < kMostLinks; ++step) {
    const std::string prefix = prefix_of(path);
    if (real_path(prefix) == own) return true;
    char target[PATH_MAX];
    const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
    if (size <= 0 || static_cast<std::size_t>(size) == sizeof target) return false;
    const std::string next(target, static_cast<std::size_t>(size));
    path = next.starts_with('/') ? next : prefix + next;
  }
  return false;
}

// What an output's name stands for now.
struct Standing {
  bool stream = false;         // a device or a pipe, written straight
  std::string path;            // where a new file goes
  std::optional<mode_t> mode;  // the permissions of the file it replaces
  int error = 0;
};

inline Standing standing_of(const std::string& path) {
  Standing standing{false, path, std::nullopt, 0};
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0) {
    if (errno != ENOENT) standing.error = errno;
    return standing;
  }
  struct stat target {};
  if (S_ISDIR(named.st_mode)) {
    standing.error = EISDIR;
  } else if (S_ISREG(named.st_mode)) {
    standing.mode = named.st_mode & 07777;
  } else if (!S_ISLNK(named.st_mode)) {
    standing.stream = true;
  } else if (::stat(path.c_str(), &target) == 0 && !S_ISDIR(target.st_mode)) {
    // A link to a device or a pipe leads where it was meant to; one to a file or a folder, or
    // to nothing, is replaced.
    if (!S_ISREG(target.st_mode)) {
      standing.stream = true;
    } else if (leads_through_own_files(path)) {
      standing.path = real_path(path);
      standing.mode = target.st_mode & 07777;
      if (standing.path.empty()) standing.error = errno;
    }
  }
  return standing;
}

// A file in the folder that has no name until it is given one through /proc.
inline int open_unnamed(const std::string& prefix) {
#ifdef O_TMPFILE
  const int fd =
      ::open(prefix.empty() ? "." : prefix.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 || ::access(descriptor_path(fd).c_str(), F_OK) == 0) return fd;
  ::close(fd);
#endif
  errno = EOPNOTSUPP;
  return -1;
}

// A new file in the folder: one without a name where the system makes those, else one under a
// hidden name, made exclusively so that nothing already there is ever opened. Made with the
// permissions of any new file: the system applies the process's umask, which is never read, as
// reading it means changing it for every thread.
inline int open_fresh(const std::string& prefix, std::string& temporary) {
  const int unnamed = open_unnamed(prefix);
  // Old kernels take the request for the folder itself.
  if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    return unnamed;
  }
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    std::string name = hidden_name(prefix);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      temporary = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace output_target_detail

inline OutputTarget::OutputTarget(const std::string& path) { open(path); }

inline void OutputTarget::open(const std::string& path) {
  const output_target_detail::Standing standing = output_target_detail::standing_of(path);
  if (standing.error != 0) return fail(standing.error);
  path_ = standing.path;
  if (standing.stream) {
    // A pipe with nobody reading it fails at once instead of holding the program up.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return fail(errno);
    // A file put there since it was looked at is not written through.
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0) return fail(errno);
    if (S_ISREG(opened.st_mode)) return fail(EAGAIN);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(errno);
    return;
  }
  fresh_ = true;
  fd_ = output_target_detail::open_fresh(prefix_of(path_), temporary_);
  if (fd_ < 0) return fail(errno);
  if (standing.mode && ::fchmod(fd_, *standing.mode) != 0) fail(errno);
}

inline OutputTarget::~OutputTarget() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

inline void OutputTarget::write(std::string_view bytes) {
  while (ok() && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return fail(written == 0 ? EIO : errno);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

inline void OutputTarget::place() {
  if (!ok() || !fresh_) return;
  give_hidden_name();
  take_name();
}

inline void OutputTarget::finish() {
  // A file without a name would go with its descriptor.
  if (ok() && fresh_) give_hidden_name();
  if (fd_ >= 0 && ::close(fd_) != 0) fail(errno);
  fd_ = -1;
  if (ok() && fresh_) take_name();
}

inline void OutputTarget::fail(int error) {
  if (error_.empty()) error_ = error_text(error);
}

inline void OutputTarget::give_hidden_name() {
  if (!ok() || !temporary_.empty()) return;
  for (int attempt = 0; attempt < output_target_detail::kFreshNameTries; ++attempt) {
    std::string name = output_target_detail::hidden_name(prefix_of(path_));
    if (::linkat(AT_FDCWD, output_target_detail::descriptor_path(fd_).c_str(), AT_FDCWD,
                 name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = std::move(name);
      return;
    }
    if (errno != EEXIST) return fail(errno);
  }
  fail(EEXIST);
}

inline void OutputTarget::take_name() {
  if (!ok()) return;
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(errno);
  temporary_.clear();
  fresh_ = false;
}

inline std::string folder_problem(const std::string& folder) {
  std::string prefix = folder;
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  std::string temporary;
  const int fd = output_target_detail::open_fresh(prefix, temporary);
  if (fd < 0) return error_text(errno);
  ::close(fd);
  if (!temporary.empty()) ::unlink(temporary.c_str());
  return {};
}

inline std::string output_problem(const std::string& path) {
  const output_target_detail::Standing standing = output_target_detail::standing_of(path);
  if (standing.error != 0) return error_text(standing.error);
  if (standing.stream) return {};
  return folder_problem(prefix_of(standing.path));
}

}  // namespace framberg
