#include "app/session_files.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <utility>
#include <variant>

#include "session/script_file.h"

namespace framberg {

std::unique_ptr<SessionFile> SessionFile::create(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "we");
  if (file == nullptr) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<SessionFile>(new SessionFile(file));
}

SessionFile::~SessionFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void SessionFile::write(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    whole_ = false;
  }
}

bool SessionFile::close() {
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return whole_ && closed;
}

std::optional<SessionPlayback> read_playback(const std::string& path, std::string& error) {
  auto read = read_script_file(path, std::cin);
  if (auto* problem = std::get_if<std::string>(&read)) {
    error = std::move(*problem);
    return std::nullopt;
  }
  return playback_of(std::move(std::get<KeyScript>(read)));
}

}  // namespace framberg
