#include "session/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "session/error_text.h"
#include "session/escape_field.h"

namespace framberg {
namespace {

constexpr std::size_t kReadBytes = 64 * 1024;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Feeds the script to the reader a piece at a time (a pipe or a FIFO is read to its end like
// standard input); the reason it could not be read, empty if it could. The reader throws
// KeyScriptError for a bad line or a script past its limits, so /dev/zero stops after 64 KiB.
std::string feed_script(const std::string& path, std::istream& in, KeyScriptReader& reader) {
  std::vector<char> buffer(kReadBytes);
  if (path == "-") {
    for (;;) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      reader.add({buffer.data(), static_cast<std::size_t>(in.gcount())});
      if (in.bad()) return "a read error";
      if (!in) return {};
    }
  }
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return error_text(errno);
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return error_text(errno);
    if (got == 0) return {};
    reader.add({buffer.data(), static_cast<std::size_t>(got)});
  }
}

}  // namespace

std::variant<KeyScript, std::string> read_script_file(const std::string& path, std::istream& in) {
  try {
    KeyScriptReader reader;
    if (const std::string reason = feed_script(path, in, reader); !reason.empty()) {
      return "cannot read the script " + escape_field(path) + ": " + reason;
    }
    return reader.finish();
  } catch (const KeyScriptError& error) {
    return escape_field(path) + ", " + error.what();
  }
}

SessionPlayback playback_of(KeyScript script) {
  SessionPlayback playback;
  for (ScriptKey& key : script.keys) {
    playback.presses.push_back({key.at_ns, {std::move(key.key), key.place_digit}});
  }
  for (const ScriptClock& clock : script.clocks) {
    playback.clocks.push_back({clock.at_ns, clock.time});
  }
  playback.end_ns = script.end_ns;
  return playback;
}

}  // namespace framberg
