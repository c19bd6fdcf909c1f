#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/headless/output_target.h"
#include "session/session_keys.h"

namespace framberg {

// A file the window's session is written into as it goes (--record, --transcript): each piece
// reaches the file at once, so that a crash or a closed window keeps what came before. It is
// opened as every output is (OutputTarget) and takes its name at once.
class SessionFile {
 public:
  // Nothing, with the reason in `error`, if the file cannot be made.
  static std::unique_ptr<SessionFile> create(const std::string& path, std::string& error);

  void write(std::string_view text) { target_.write(text); }
  // Closes the file; whether everything reached it.
  bool close() {
    target_.finish();
    return target_.ok();
  }

 private:
  explicit SessionFile(const std::string& path) : target_(path) {}
  OutputTarget target_;
};

// The recorded session to play (--play), read and checked whole as framberg-headless reads its
// scripts; nothing, with the message, if it cannot be read or a line is bad.
std::optional<SessionPlayback> read_playback(const std::string& path, std::string& error);

}  // namespace framberg
