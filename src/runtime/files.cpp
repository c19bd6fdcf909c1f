#include "runtime/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/fresh_name.h"
#include "runtime/line_input.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

// A profile line is a few dozen bytes; reading stops here so that a huge file costs nothing.
constexpr std::size_t kMaxLineBytes = 1 << 20;

// A save's temporary file is "name1.dat.Xk3f9QzA.tmp": eight letters drawn at random, so that no
// two saves, of one program or of several, share one.
constexpr std::size_t kTemporaryLetters = kMostFreshLetters;
constexpr std::string_view kTemporaryEnd = ".tmp";
// A fresh name is nearly always free at the first try; this many taken in a row means something
// other than chance is at work.
constexpr int kFreshNameTries = 100;
// mkdtemp's six letters.
constexpr std::string_view kBuildLetters = "XXXXXX";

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

 private:
  int fd_;
};

std::string read_first_line(int fd, const std::string& subject) {
  std::string line;
  bool any_data = false;
  std::string buffer(1 << 16, '\0');
  while (line.size() < kMaxLineBytes) {
    const ::ssize_t count = ::read(fd, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno == EINTR) {
        continue;
      }
      stop(kDeviceError, subject);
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
    stop(kPastEnd, subject);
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

// Makes a rename itself survive a crash; what was renamed is complete whether or not this works.
void sync_folder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) {
    ::fsync(fd.get());
  }
}

// A program holds a lock on each temporary file and build folder it makes for as long as it
// works on it; one that another program can lock was left by a program that ended (killed, or the
// machine went down). Where the file system has no locks, nothing counts as left over.
enum class Lock { taken, held_elsewhere, unsupported };

Lock lock_exclusively(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      return Lock::taken;
    }
    if (errno == EWOULDBLOCK) {
      return Lock::held_elsewhere;
    }
    if (errno != EINTR) {
      return Lock::unsupported;
    }
  }
}

// Whether the name still stands for the open file: a program that removes a leftover does so
// between locking it and letting it go.
bool names_file(const std::string& path, int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool is_temporary_name(std::string_view name) {
  const std::size_t tail = 1 + kTemporaryLetters + kTemporaryEnd.size();
  if (name.size() <= tail || !name.ends_with(kTemporaryEnd) || name[name.size() - tail] != '.') {
    return false;
  }
  const std::string_view letters = name.substr(name.size() - tail + 1, kTemporaryLetters);
  return letters.find_first_not_of(kFreshLetters) == std::string_view::npos;
}

std::string ready_name(std::string_view set) {
  std::string name(1, '.');
  name += set;
  return name;
}

bool is_build_name(std::string_view set, std::string_view name) {
  const std::string start = ready_name(set) + '.';
  return name.size() == start.size() + kBuildLetters.size() && name.starts_with(start) &&
         name.substr(start.size()).find_first_not_of(kFreshLetters) == std::string_view::npos;
}

enum class Kind { file, folder };

// Removes the entries of a folder (given with its final slash, "player1/", or nothing for the
// working directory) whose names fit and which their program left behind.
template <typename Fits>
void remove_left_over(const std::string& prefix, Fits fits, Kind kind) {
  std::vector<std::string> paths;
  if (DIR* folder = ::opendir(prefix.empty() ? "." : prefix.c_str())) {
    while (const dirent* entry = ::readdir(folder)) {
      if (fits(std::string_view(entry->d_name))) {
        paths.push_back(prefix + entry->d_name);
      }
    }
    ::closedir(folder);
  }
  for (const std::string& path : paths) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 ||
        (kind == Kind::folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))) {
      continue;
    }
    const int flags = kind == Kind::folder ? O_DIRECTORY : 0;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | flags));
    if (fd.get() < 0 || lock_exclusively(fd.get()) != Lock::taken || !names_file(path, fd.get())) {
      continue;
    }
    std::error_code ignored;
    if (kind == Kind::folder) {
      std::filesystem::remove_all(path, ignored);
    } else {
      ::unlink(path.c_str());
    }
  }
}

// A new file beside path, open for writing and locked, under a name nothing else has. Created
// exclusively, so nothing that already stands anywhere is ever opened: no link is followed, no
// pipe waited on, no other user's file is in the way.
int create_temporary_file(const std::string& path, const std::string& subject,
                          std::string& temporary) {
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    temporary = path + '.' + random_letters(kTemporaryLetters) + std::string(kTemporaryEnd);
    const int fd = ::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) {
        continue;
      }
      stop(open_failure(errno, temporary), subject);
    }
    // Another program may take a file for a leftover in the moment before it is locked; it is
    // then gone, and another name is tried.
    if (lock_exclusively(fd) != Lock::held_elsewhere && names_file(temporary, fd)) {
      return fd;
    }
    ::close(fd);
  }
  stop(kAccessError, subject);
}

// A file the player made private (or shared) stays so once saved again.
void keep_permission_bits(int fd, const std::string& path) {
  struct stat old {};
  if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 0777);
  }
}

// The build folder of a set in the folder (given with its final slash), locked while it is made,
// so that no other program takes it for a leftover.
int create_build(const std::string& folder, std::string_view set, const std::string& subject,
                 std::string& build) {
  for (int attempt = 0; attempt < kFreshNameTries; ++attempt) {
    build = folder + ready_name(set) + '.' + std::string(kBuildLetters);
    if (::mkdtemp(build.data()) == nullptr) {
      stop(open_failure(errno, build), subject);
    }
    const int fd = ::open(build.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && lock_exclusively(fd) != Lock::held_elsewhere && names_file(build, fd)) {
      return fd;
    }
    if (fd >= 0) {
      ::close(fd);
    }
  }
  stop(kAccessError, subject);
}

void remove_left_over_builds(const std::string& folder, std::string_view set) {
  remove_left_over(
      folder, [set](std::string_view name) { return is_build_name(set, name); }, Kind::folder);
}

// Only a complete set is ever renamed to ".SET", and always as a folder; anything else standing
// there (a file, a link, a pipe) would block every set after it, and is removed. A folder that
// another program has just moved there is never touched: unlink leaves folders alone.
void remove_non_folder(const std::string& path, const std::string& subject) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
    stop(open_failure(errno, path), subject);
  }
}

// A folder that cannot be moved because its name is taken (by the player's own folder, a file, or
// one that another program has just moved there), or because another program has moved it.
bool is_placed_already(int error) {
  return error == ENOENT || error == EEXIST || error == ENOTEMPTY || error == ENOTDIR ||
         error == EISDIR;
}

// A rename that leaves whatever stands at `to` in place, even an empty folder; where the file
// system cannot do that, a plain rename replaces an empty folder but nothing else.
int move_without_replacing(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return -1;
  }
#endif
  return ::rename(from.c_str(), to.c_str());
}

// The careful save of write_text_file: the new contents go to a file beside the old one, which is
// replaced only once they are safely on the disk, so that a crash or a full disk leaves either
// the old file or the new one.
void save_whole_file(const std::string& path, const std::string& subject,
                     std::string_view contents) {
  std::string temporary;
  const FileDescriptor fd(create_temporary_file(path, subject, temporary));
  keep_permission_bits(fd.get(), path);
  int error = write_all(fd.get(), contents);
  if (error == 0 && ::fsync(fd.get()) != 0) {
    error = errno;
  }
  const char* failure = error == 0 ? nullptr : write_failure(error);
  // Renamed while still open and locked, so that no other program takes it for a leftover.
  if (failure == nullptr && ::rename(temporary.c_str(), path.c_str()) != 0) {
    failure = open_failure(errno, path);
  }
  if (failure != nullptr) {
    ::unlink(temporary.c_str());
    stop(failure, subject);
  }
  sync_folder(directory_of(path));
  remove_left_over(prefix_of(path), is_temporary_name, Kind::file);
}

std::string text_file_contents(std::string_view text) {
  std::string contents(text);
  contents += "\r\n";
  return contents;
}

std::string with_final_slash(std::string folder) {
  if (!folder.ends_with('/')) {
    folder += '/';
  }
  return folder;
}

}  // namespace

Files::Files(std::string root, SaveFlush* flush)
    : root_(with_final_slash(std::move(root))), flush_(flush) {}

// The names are joined to the root's path rather than opened below a handle on it: a save's
// steps (mkdtemp, a folder's removal) have no form relative to a handle, and every target's
// file system, the page's too, resolves whole paths alike.
std::string Files::path_of(std::string_view name) const { return root_ + std::string(name); }

void Files::saved() const {
  if (flush_ != nullptr) {
    flush_->after_save();
  }
}

std::string Files::read_text_file(std::string_view name) const {
  const std::string subject = native_name(name);
  const std::string path = path_of(subject);
  // Non-blocking, so that a pipe in the file's place cannot hang the game.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    stop(open_failure(errno, path), subject);
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    stop(kAccessError, subject);
  }
  return first_item(read_first_line(fd.get(), subject));
}

void Files::write_text_file(std::string_view name, std::string_view text) const {
  const std::string subject = native_name(name);
  save_whole_file(path_of(subject), subject, text_file_contents(text));
  saved();
}

bool Files::exists(std::string_view name) const {
  struct stat status {};
  return ::lstat(path_of(native_name(name)).c_str(), &status) == 0;
}

void Files::place_folder_set(std::string_view set, std::span<const std::string_view> folders,
                             std::span<const FolderSetFile> files) const {
  const std::string subject = folders.empty() ? std::string() : native_name(folders.front());
  remove_left_over_builds(root_, set);
  std::string build;
  const FileDescriptor held(create_build(root_, set, subject, build));
  const std::string ready = path_of(ready_name(set));
  bool made_ready = false;
  try {
    for (const std::string_view folder : folders) {
      const std::string path = build + '/' + native_name(folder);
      if (::mkdir(path.c_str(), 0777) != 0) {
        stop(open_failure(errno, path), native_name(folder));
      }
    }
    // Named as the player will find them, not by the build's passing name.
    for (const FolderSetFile& file : files) {
      const std::string name = native_name(file.name);
      save_whole_file(build + '/' + name, name, text_file_contents(file.text));
    }
    // The folders' own entries reach the disk before the set counts as complete.
    ::fsync(held.get());
    if (::rename(build.c_str(), ready.c_str()) == 0) {
      made_ready = true;
      sync_folder(root_);
    } else if (errno != EEXIST && errno != ENOTEMPTY) {
      stop(open_failure(errno, ready), ready_name(set));
    }
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(build, ignored);
    throw;
  }
  // Another program's set was complete first: that one is moved into place, and this one is
  // not needed.
  if (!made_ready) {
    std::error_code ignored;
    std::filesystem::remove_all(build, ignored);
  }
  finish_folder_set(set, folders);
}

bool Files::finish_folder_set(std::string_view set,
                              std::span<const std::string_view> folders) const {
  remove_left_over_builds(root_, set);
  const std::string ready = path_of(ready_name(set));
  struct stat status {};
  if (::lstat(ready.c_str(), &status) != 0) {
    return false;
  }
  if (!S_ISDIR(status.st_mode)) {
    remove_non_folder(ready, ready_name(set));
    return false;
  }
  bool moved = false;
  for (const std::string_view folder : folders) {
    const std::string name = native_name(folder);
    const std::string to = path_of(name);
    if (move_without_replacing(ready + '/' + name, to) == 0) {
      moved = true;
    } else if (!is_placed_already(errno)) {
      stop(open_failure(errno, to), name);
    }
  }
  sync_folder(root_);
  std::error_code ignored;
  std::filesystem::remove_all(ready, ignored);
  saved();
  return moved;
}

void write_whole_file(const std::string& path, std::string_view contents) {
  save_whole_file(path, path, contents);
}

}  // namespace framberg
