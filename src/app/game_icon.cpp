#include "app/game_icon.h"

#include <cstddef>
#include <cstdint>

#include "hosts/common/display_colour.h"
#include "runtime/screen.h"
#include "scene/hill.h"
#include "scene/jumper_figure.h"

namespace framberg {
namespace {

constexpr float kSky = 53;
constexpr float kSuit = 40;  // the first player's red
constexpr float kBib = 44;   // the leader's yellow
constexpr float kHill = 1;   // its in-run is orange

// The top left corner of the square around the start figure and the top of the in-run below it.
constexpr int kCropLeft = 1;
constexpr int kCropTop = 54;

}  // namespace

WindowIcon game_icon(int side) {
  Screen screen;
  screen.fill_box(0, 0, kScreenWidth - 1, kScreenHeight - 1, kSky);
  draw_hill_scenery(screen, kHill);
  draw_start_figure(screen, 0, 0, kSuit, kBib);

  const int scale = side / kIconScreenSide;
  WindowIcon icon{side, {}};
  icon.pixels.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int colour = screen.read_pixel(kCropLeft + x / scale, kCropTop + y / scale);
      const PaletteEntry& rgb = screen.palette()[static_cast<std::size_t>(colour)];
      icon.pixels.push_back(0xFF000000U | std::uint32_t{eight_bit_intensity(rgb.red)} << 16 |
                            std::uint32_t{eight_bit_intensity(rgb.green)} << 8 |
                            std::uint32_t{eight_bit_intensity(rgb.blue)});
    }
  }
  return icon;
}

}  // namespace framberg
