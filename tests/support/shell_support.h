#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "hosts/common/display_colour.h"
#include "hosts/headless/headless_host.h"
#include "runtime/screen.h"
#include "support/temp_dir.h"

namespace framberg::test {

// Types a line key by key and ends it with Enter.
inline void type_line(HeadlessHost& host, std::int64_t at_ns, std::string_view line) {
  for (char c : line) host.add_key(at_ns, std::string(1, c));
  host.add_key(at_ns, "\r");
}

// The visible frame characters as the code page 437 bytes that print them.
inline std::string cp437(std::u8string_view text) {
  static constexpr std::pair<std::u8string_view, char> kFrame[] = {
      {u8"┌", '\xDA'}, {u8"─", '\xC4'}, {u8"┐", '\xBF'},
      {u8"│", '\xB3'}, {u8"└", '\xC0'}, {u8"┘", '\xD9'}};
  std::string bytes;
  while (!text.empty()) {
    bool matched = false;
    for (const auto& [glyph, byte] : kFrame) {
      if (text.starts_with(glyph)) {
        bytes += byte;
        text.remove_prefix(glyph.size());
        matched = true;
        break;
      }
    }
    if (!matched) {
      bytes += static_cast<char>(text.front());
      text.remove_prefix(1);
    }
  }
  return bytes;
}

// With FRAMBERG_SHELL_SHOT naming a directory, writes the screen there as <name>.ppm, to look at.
inline void write_screen_shot_if_asked(const Screen& screen, std::string_view name) {
  const char* directory = std::getenv("FRAMBERG_SHELL_SHOT");
  if (directory == nullptr) return;
  std::ofstream out(std::filesystem::path(directory) / (std::string(name) + ".ppm"),
                    std::ios::binary);
  out << "P6\n" << kScreenWidth << ' ' << kScreenHeight << "\n255\n";
  for (std::uint8_t index : screen.pixels()) {
    const PaletteEntry& entry = screen.palette()[index];
    for (const std::uint8_t c : {entry.red, entry.green, entry.blue}) {
      out << static_cast<char>(eight_bit_intensity(c));
    }
  }
}

}  // namespace framberg::test
