#pragma once

namespace framberg {

class Screen;

void set_palette_rgb(Screen& screen, float entry, float red, float green, float blue);
void draw_hill_scenery(Screen& screen, float hill_number);
void draw_hill_profile(Screen& screen);

}  // namespace framberg
