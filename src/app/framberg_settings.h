#pragma once

#include <optional>
#include <string>

#include "hosts/common/window_settings.h"

namespace framberg {

// settings.cfg as earlier runs left it.
struct KeptSettings {
  std::optional<std::string> path;  // nothing without a home folder
  SettingsRecord record;
  std::string text;  // the file as read, which a rewrite keeps the player's lines of
};

// Reads settings.cfg, naming the lines it cannot use on standard error.
KeptSettings read_kept_settings();

// What changed while playing goes into settings.cfg; a write that fails is only a warning.
void keep_settings(const KeptSettings& kept, const WindowSettings& start,
                   const WindowSettings& now);

}  // namespace framberg
