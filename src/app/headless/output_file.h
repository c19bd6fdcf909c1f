#pragma once

#include <string>
#include <string_view>

#include "app/headless/output_target.h"

namespace framberg {

// How writing one output went: no error when every byte of it was written.
struct WriteResult {
  std::string error;  // why not, as the system says it ("No space left on device")
  explicit operator bool() const { return error.empty(); }
};

// One output of a run, written whole or not at all. The bytes go to a new file in the output's
// folder, which takes the output's name only once every byte is written: a run killed half-way,
// a full disk or a failing write never leaves a cut file under that name, and an earlier run's
// file stays whole until it is replaced. What stands at the name is treated as OutputTarget says.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path) : target_(path) {}

  void write(std::string_view bytes) {
    if (!ok()) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) flush();
  }
  // Writes what is left and gives the file its name.
  WriteResult finish() {
    flush();
    target_.finish();
    return {target_.error()};
  }
  bool ok() const { return target_.ok(); }

 private:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  void flush() {
    target_.write(buffer_);
    buffer_.clear();
  }

  OutputTarget target_;
  std::string buffer_;
};

}  // namespace framberg
