#pragma once

namespace framberg {

struct Services;
class Screen;

// The blue elliptical gradient; leaves palette entries 200..250 at their final blues.
void draw_title_gradient(Screen& screen);
// The whole title picture: gradient, initials, the title text and its bold pass.
void draw_title(Services& services);
// The title picture, then a wait for SPACE.
void show_title(Services& services);

}  // namespace framberg
