#pragma once

namespace framberg {

class Screen;

// Sets one palette entry from red, green and blue intensities, each 0..63.
void set_palette_rgb(Screen& screen, float entry, float red, float green, float blue);

}  // namespace framberg
