/*
 * Translates between the settings file's lines and the window's settings, and applies the host
 * keys to those settings. settings_record turns the lines read into a record in which a field is
 * set only if the file gave a good value, and apply_record lays that record over settings that
 * already have values. after_host_key gives the settings after a key. For saving, settings_to_keep
 * merges the changes made since the start into the file's record, and settings_file_text writes
 * the result over the earlier text.
 */
#include "hosts/common/window_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <string>

#include "runtime/screen.h"

namespace framberg {
namespace {

// A whole number of plain digits from lowest to highest.
std::optional<int> number_in(std::string_view text, int lowest, int highest) {
  // Nine digits always fit an int, so from_chars below cannot overflow and its result needs no
  // check. Signs and blanks are refused, leading zeros are not.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos) {
    return std::nullopt;
  }
  int number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

// Splits at the first "x", so "640x480x2" fails on its second part. A window smaller than the
// game's screen in either direction is refused.
std::optional<WindowSize> window_size_in(std::string_view text) {
  const std::size_t by = text.find('x');
  if (by == text.npos) return std::nullopt;
  const auto width = number_in(text.substr(0, by), kScreenWidth, kLargestWindowSide);
  const auto height = number_in(text.substr(by + 1), kScreenHeight, kLargestWindowSide);
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

std::optional<bool> on_off_in(std::string_view text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

}  // namespace

// The last good line of a key wins. Problems are added to those already in `problems`, and the
// whole list is then sorted by line number.
SettingsRecord settings_record(const SettingsRead& read, std::vector<SettingsProblem>& problems) {
  SettingsRecord record;
  // The line of each key that counts so far.
  std::map<std::string_view, const SettingsLine*> counting;
  for (const SettingsLine& line : read.lines) {
    // The words a value may be are taken in any case: "scale = Nearest".
    std::string lower = line.value;
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // beyond ASCII can be in a plain char. Keys are not lowered and must match exactly.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string_view value = lower;
    bool good = true;
    if (line.key == kDisplayKey) {
      good = value == "fullscreen" || value == "window";
      if (good) record.full_screen = value == "fullscreen";
    } else if (line.key == kWindowSizeKey) {
      const auto size = window_size_in(value);
      good = size.has_value();
      if (good) record.window_size = size;
    } else if (line.key == kScaleKey) {
      const auto scale = scale_named(value);
      good = scale.has_value();
      if (good) record.scale = scale;
    } else if (line.key == kVolumeKey) {
      const auto volume = number_in(value, 0, kFullVolume);
      good = volume.has_value();
      if (good) record.volume = volume;
    } else if (line.key == kMuteKey) {
      const auto mute = on_off_in(value);
      good = mute.has_value();
      if (good) record.mute = mute;
    } else {
      problems.push_back({line.number, "unknown key", line.text});
      continue;
    }
    if (!good) {
      problems.push_back({line.number, "bad value", line.text});
      continue;
    }
    const SettingsLine*& earlier = counting[line.key];
    if (earlier != nullptr) {
      problems.push_back({earlier->number,
                          "the key is given again on line " + std::to_string(line.number),
                          earlier->text});
    }
    earlier = &line;
  }
  // In the file's order, those of the lines' form among them.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.number < b.number; });
  return record;
}

void apply_record(const SettingsRecord& record, WindowSettings& settings) {
  if (record.full_screen) settings.display.full_screen = *record.full_screen;
  if (record.window_size) settings.display.window_size = record.window_size;
  if (record.scale) settings.display.scale = *record.scale;
  if (record.volume) settings.sound.volume = *record.volume;
  if (record.mute) settings.sound.mute = *record.mute;
}

// Compares with the settings at the start, not with the file, so a value that merely started out
// different is not saved. With 50 in the file and a start at 80, ending at 80 keeps 50, while
// ending at 90 keeps 90.
SettingsRecord settings_to_keep(const SettingsRecord& file, const WindowSettings& start,
                                const WindowSettings& now) {
  SettingsRecord keep = file;
  if (now.display.full_screen != start.display.full_screen) {
    keep.full_screen = now.display.full_screen;
  }
  if (now.display.window_size != start.display.window_size) {
    keep.window_size = now.display.window_size;
  }
  if (now.display.scale != start.display.scale) keep.scale = now.display.scale;
  if (now.sound.volume != start.sound.volume) keep.volume = now.sound.volume;
  if (now.sound.mute != start.sound.mute) keep.mute = now.sound.mute;
  return keep;
}

// A field that is not set makes no entry, so any line the earlier text has for it stays as it was.
// The words written here are ones settings_record accepts.
std::string settings_file_text(const SettingsRecord& record, std::string_view earlier) {
  std::vector<SettingsEntry> entries;
  if (record.full_screen) {
    entries.push_back({kDisplayKey, *record.full_screen ? "fullscreen" : "window"});
  }
  if (record.window_size) {
    entries.push_back({kWindowSizeKey, std::to_string(record.window_size->width) + "x" +
                                           std::to_string(record.window_size->height)});
  }
  if (record.scale) entries.push_back({kScaleKey, std::string(scale_name(*record.scale))});
  if (record.volume) entries.push_back({kVolumeKey, std::to_string(*record.volume)});
  if (record.mute) entries.push_back({kMuteKey, *record.mute ? "on" : "off"});
  return settings_text_over(earlier, kSettingsHeading, entries);
}

// Works on a copy, so the caller's settings stay as they were until it takes the result.
WindowSettings after_host_key(WindowSettings settings, HostKey key) {
  SoundSettings& sound = settings.sound;
  switch (key) {
    case HostKey::volume_down:
      // The volume stops at 0 and at kFullVolume. Either volume key also ends the mute, even when
      // the volume is already at its limit.
      sound.volume = std::max(0, sound.volume - kVolumeStep);
      sound.mute = false;
      break;
    case HostKey::volume_up:
      sound.volume = std::min(kFullVolume, sound.volume + kVolumeStep);
      sound.mute = false;
      break;
    case HostKey::mute:
      // The volume is left alone, so the same level returns when the mute ends.
      sound.mute = !sound.mute;
      break;
    case HostKey::scale:
      settings.display.scale = next_scale(settings.display.scale);
      break;
    case HostKey::none:
      break;
  }
  return settings;
}

// Expects the settings as they are after the key. Any key but the scale key gets the volume text,
// such as "volume 50, muted".
std::string host_key_notice(const WindowSettings& settings, HostKey key) {
  if (key == HostKey::scale) return "scale " + std::string(scale_name(settings.display.scale));
  return "volume " + std::to_string(settings.sound.volume) + (settings.sound.mute ? ", muted" : "");
}

}  // namespace framberg
