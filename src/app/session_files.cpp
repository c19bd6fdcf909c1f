/*
 * Opens the file a session is recorded into and loads a recorded one for playback, both reporting
 * failure as an empty result with the reason in error.
 */
#include "app/session_files.h"

#include <iostream>
#include <utility>
#include <variant>

#include "session/script_file.h"

namespace framberg {

std::unique_ptr<SessionFile> SessionFile::create(const std::string& path, std::string& error) {
  std::unique_ptr<SessionFile> file(new SessionFile(path));
  // The target must be placed before it is asked whether it is ok.
  file->target_.place();
  if (!file->target_.ok()) {
    error = file->target_.error();
    return nullptr;
  }
  return file;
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
