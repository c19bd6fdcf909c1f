#pragma once

#include <optional>
#include <string_view>

#include "hosts/common/picture_fit.h"

namespace framberg {

// How the 320x200 picture is fitted to the window.
enum class Scale {
  nearest,  // as large as fits at 4:3, each pixel copied to the nearest screen pixels
  integer,  // whole multiples in each direction only, every pixel an equal block
  sharp,    // a whole multiple first, then the rest with linear filtering
};

// Sharp: every stroke of the 8x8 text the same width over the whole 4:3 area. Integer leaves
// much of some screens unused (a third of 1366x768) with squat pixels; nearest draws strokes of
// uneven width.
inline constexpr Scale kDefaultScale = Scale::sharp;

constexpr std::string_view scale_name(Scale scale) {
  switch (scale) {
    case Scale::integer:
      return "integer";
    case Scale::sharp:
      return "sharp";
    case Scale::nearest:
      break;
  }
  return "nearest";
}

constexpr std::optional<Scale> scale_named(std::string_view name) {
  if (name == "nearest") return Scale::nearest;
  if (name == "integer") return Scale::integer;
  if (name == "sharp") return Scale::sharp;
  return std::nullopt;
}

// What the window starts as, chosen outside the game.
struct DisplaySettings {
  bool full_screen = true;
  Scale scale = kDefaultScale;
  // The window's size when not full screen, as the player left it; absent: first_window_size's.
  std::optional<WindowSize> window_size;
  friend bool operator==(const DisplaySettings&, const DisplaySettings&) = default;
};

}  // namespace framberg
