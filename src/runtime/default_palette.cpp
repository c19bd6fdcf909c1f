#include "runtime/default_palette.h"

#include <array>
#include <cstdint>

namespace framberg {
namespace {

// The five levels of one saturation step, from the weakest component to the full one.
using Levels = std::array<std::uint8_t, 5>;

constexpr std::array<std::uint8_t, 16> GreyTable = {0,  5,  8,  11, 14, 17, 20, 24,
                                                    28, 32, 36, 40, 45, 50, 56, 63};

// Per intensity (high, medium, low): the levels of the strong, middle and weak saturation.
constexpr std::array<std::array<Levels, 3>, 3> RingLevelTable = {{
    {{{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}}},
    {{{0, 7, 14, 21, 28}, {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}}},
    {{{0, 4, 8, 12, 16}, {8, 10, 12, 14, 16}, {11, 12, 13, 15, 16}}},
}};

// Step `hue` (0..23) of the hue ring: blue, magenta, red, yellow, green, cyan and back, each
// sixth sweeping one component between the weakest and the full level.
constexpr PaletteEntry ring_colour(const Levels& level, int hue) {
  const int sixth = hue / 4;
  const int step = hue % 4;
  const std::uint8_t low = level[0];
  const std::uint8_t high = level[4];
  const std::uint8_t rising = level[step];
  const std::uint8_t falling = level[4 - step];
  switch (sixth) {
    case 0:
      return {rising, low, high};
    case 1:
      return {high, low, falling};
    case 2:
      return {high, rising, low};
    case 3:
      return {falling, high, low};
    case 4:
      return {low, high, rising};
    default:
      return {low, falling, high};
  }
}

constexpr Palette make_default_palette() {
  Palette palette{};
  // The sixteen text-mode colours: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright, with
  // colour 6 a brown rather than a dark yellow.
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t bright = (i & 8) != 0 ? 21 : 0;
    const auto part = [&](int bit) {
      return static_cast<std::uint8_t>(((i & bit) != 0 ? 42 : 0) + bright);
    };
    palette[i] = {part(4), part(2), part(1)};
  }
  palette[6].green = 21;
  for (int i = 0; i < 16; ++i) {
    palette[16 + i] = {GreyTable[i], GreyTable[i], GreyTable[i]};
  }
  int index = 32;
  for (const auto& intensity : RingLevelTable) {
    for (const Levels& saturation : intensity) {
      for (int hue = 0; hue < 24; ++hue) {
        palette[index++] = ring_colour(saturation, hue);
      }
    }
  }
  // Entries 248..255 stay black.
  return palette;
}

constexpr Palette kDefaultPalette = make_default_palette();

}  // namespace

const Palette& default_palette() { return kDefaultPalette; }

}  // namespace framberg
