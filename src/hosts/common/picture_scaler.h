#pragma once

#include <array>
#include <cstdint>

#include "hosts/common/picture_fit.h"
#include "runtime/screen.h"

namespace framberg {

// How the 320x200 picture's pixels fill the rectangle it is fitted to.
enum class PictureFilter {
  nearest,  // each screen pixel takes the picture pixel under its centre
  sharp,    // enlarged by the whole factors that fit, the rest blended linearly
};

// 32-bit pixels to draw into: pixel (x, y) is pixels[y * pitch + x].
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0;
  int height = 0;
};

using PictureColours = std::array<std::uint32_t, 256>;

// Draws the picture (indexed, `colours` its 32-bit pixel values) scaled into `fit`, but only the
// target pixels inside `area`, clipped to fit and target: each is exactly what drawing the whole
// would give it. Blending treats the four bytes of a pixel as four separate channels.
void scale_picture(const std::array<std::uint8_t, kScreenWidth * kScreenHeight>& picture,
                   const PictureColours& colours, PictureFilter filter, const PictureRect& fit,
                   const PictureRect& area, const PixelTarget& target);

// The target pixels, within fit, that can show a change of the picture pixels in `changed` (in
// picture pixels): what scale_picture must draw again after it.
PictureRect scaled_area(PictureFilter filter, const PictureRect& fit, const PictureRect& changed);

}  // namespace framberg
