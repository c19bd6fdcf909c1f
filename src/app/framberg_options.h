#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace framberg {

// framberg [--data-dir DIR] [--window | --fullscreen] [--scale nearest|integer|sharp]
// framberg --help | --version
struct FrambergOptions {
  std::optional<std::string> data_dir;  // absent: the data folder's rule (app/data_folder.h)
  // Absent: the display's defaults. The last of --window and --fullscreen counts.
  std::optional<bool> full_screen;
  std::optional<std::string> scale;  // one of "nearest", "integer", "sharp"
  bool help = false;
  bool version = false;
};

inline constexpr int kExitBadOption = 2;

class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws OptionError for an unknown option, a missing or empty value, or a stray argument.
FrambergOptions parse_framberg_options(std::span<const std::string_view> args);

// "usage: framberg ...", without a last line end.
std::string_view framberg_usage();
// The usage, every option, the keys and where the files live.
std::string framberg_help();
std::string framberg_version();

}  // namespace framberg
