#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace framberg {

// framberg [--data-dir DIR] [--window | --fullscreen] [--scale nearest|integer|sharp]
//          [--record FILE] [--play FILE] [--transcript FILE] [--volume 0..100] [--mute]
//          [--daily]
// framberg --help | --version
struct FrambergOptions {
  std::optional<std::string> data_dir;  // absent: the data folder's rule (app/data_folder.h)
  // Absent: the display's defaults. The last of --window and --fullscreen counts.
  std::optional<bool> full_screen;
  std::optional<std::string> scale;  // one of "nearest", "integer", "sharp"
  // Absent: as settings.cfg says, else full volume and sound on.
  std::optional<int> volume;  // 0 to 100
  bool mute = false;
  // The session written as a key script; a key script played before the player takes over;
  // every print_text written as framberg-headless's transcript.tsv.
  std::optional<std::string> record_path;
  std::optional<std::string> play_path;
  std::optional<std::string> transcript_path;
  // Today's daily cup (UTC): its clock seeds every cup, and the session is recorded.
  bool daily = false;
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
