/*
 * Packs three intensities into one number, blue highest, for Screen::set_palette to check: red 1,
 * green 2, blue 3 gives 197121.
 */
#include "runtime/palette_rgb.h"

#include "runtime/screen.h"

namespace framberg {

void set_palette_rgb(Screen& screen, float entry, float red, float green, float blue) {
  const auto packed = static_cast<float>(static_cast<long double>(blue) * 65536 +
                                         static_cast<long double>(green) * 256 + red);
  screen.set_palette(entry, packed);
}

}  // namespace framberg
