#pragma once

#include <sys/resource.h>

#include <csignal>

namespace framberg::test {

// A limit on the size of the files this process writes, with SIGXFSZ ignored, so that a write
// past it fails part-way with an error, whoever runs the test. Both are put back at the end of
// the scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &previous_) != 0) return;
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous_;
    small.rlim_cur = bytes;
    in_force_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    signal_set_ = true;
  }
  ~FileSizeLimit() {
    if (!signal_set_) return;
    if (in_force_) ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool in_force() const { return in_force_; }

 private:
  rlimit previous_{};
  void (*previous_handler_)(int) = SIG_DFL;
  bool signal_set_ = false;
  bool in_force_ = false;
};

}  // namespace framberg::test
