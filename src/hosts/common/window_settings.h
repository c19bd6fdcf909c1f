#pragma once

// What the player sets around the game, not in it: full screen or a window and its size, the
// scale, the volume and mute. settings.cfg keeps them between runs; the host keys change them
// while playing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/display_settings.h"
#include "hosts/common/settings_file.h"

namespace framberg {

// The sound's loudness in per cent of the square waves' own: 100 is the game as it always sounded.
inline constexpr int kFullVolume = 100;
inline constexpr int kVolumeStep = 10;

struct SoundSettings {
  int volume = kFullVolume;
  // Silent, while the tones go on unheard, so that unmuting comes in where the sound has got to.
  bool mute = false;
  friend bool operator==(const SoundSettings&, const SoundSettings&) = default;
};

// The level the audio plays at.
constexpr int sound_level(const SoundSettings& sound) { return sound.mute ? 0 : sound.volume; }

struct WindowSettings {
  DisplaySettings display;
  SoundSettings sound;
  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// What settings.cfg holds: each setting that it names, with a good value.
struct SettingsRecord {
  std::optional<bool> full_screen;
  std::optional<WindowSize> window_size;
  std::optional<Scale> scale;
  std::optional<int> volume;
  std::optional<bool> mute;
  friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

inline constexpr std::string_view kDisplayKey = "display";
inline constexpr std::string_view kWindowSizeKey = "window_size";
inline constexpr std::string_view kScaleKey = "scale";
inline constexpr std::string_view kVolumeKey = "volume";
inline constexpr std::string_view kMuteKey = "mute";

// The largest window side the file may name; the window system makes it fit the screen.
inline constexpr int kLargestWindowSide = 16384;

// The settings of the lines read; a key given twice counts as the last says, and the earlier line
// is a problem. An unknown key or a value that does not fit its key is a problem, and that line
// is left out. `problems` comes with
// those of the read and is left in line order.
SettingsRecord settings_record(const SettingsRead& read, std::vector<SettingsProblem>& problems);

// The file's settings over the defaults.
void apply_record(const SettingsRecord& record, WindowSettings& settings);

// What the file is to hold after a change: what the player changed since the run started (`start`,
// command-line options included), and otherwise what the file held, so that an option that won
// for one run is not kept for the next.
SettingsRecord settings_to_keep(const SettingsRecord& file, const WindowSettings& start,
                                const WindowSettings& now);

inline constexpr std::string_view kSettingsHeading =
    "FRAMBERG LEAPERS: what the player set around the game. Rewritten when a setting\n"
    "changes while playing; lines of your own and comments stay. Keys and values:\n"
    "display = fullscreen | window, window_size = WIDTHxHEIGHT (the window when not full\n"
    "screen), scale = nearest | integer | sharp, volume = 0 to 100, mute = on | off";

// settings.cfg's text for the record, written over the file's `earlier` text as it was read
// (settings_text_over): the player's own lines stay.
std::string settings_file_text(const SettingsRecord& record, std::string_view earlier = {});

// The keys around the game that change these settings (hosts/sdl/sdl_keys.h says which).
enum class HostKey { none, volume_down, volume_up, mute, scale };

inline constexpr Scale next_scale(Scale scale) {
  switch (scale) {
    case Scale::nearest:
      return Scale::integer;
    case Scale::integer:
      return Scale::sharp;
    case Scale::sharp:
      break;
  }
  return Scale::nearest;
}

// Turning the volume up or down also ends a mute: the player wants to hear the change.
WindowSettings after_host_key(WindowSettings settings, HostKey key);

// What the title says after a host key: "volume 70", "volume 70, muted", "scale sharp".
std::string host_key_notice(const WindowSettings& settings, HostKey key);

}  // namespace framberg
