#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "session/session_keys.h"

namespace framberg {

// A file the window's session is written into as it goes (--record, --transcript): each piece
// reaches the file at once, so that a crash or a closed window keeps what came before.
class SessionFile {
 public:
  // Nothing, with the reason in `error`, if the file cannot be made.
  static std::unique_ptr<SessionFile> create(const std::string& path, std::string& error);
  ~SessionFile();
  SessionFile(const SessionFile&) = delete;
  SessionFile& operator=(const SessionFile&) = delete;

  void write(std::string_view text);
  // Closes the file; whether everything reached it.
  bool close();

 private:
  explicit SessionFile(std::FILE* file) : file_(file) {}
  std::FILE* file_;
  bool whole_ = true;
};

// The recorded session to play (--play), read and checked whole as framberg-headless reads its
// scripts; nothing, with the message, if it cannot be read or a line is bad.
std::optional<SessionPlayback> read_playback(const std::string& path, std::string& error);

}  // namespace framberg
