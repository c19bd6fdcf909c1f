#pragma once

namespace framberg {

class Screen;

// The title's initials, F and L, as sky-coloured block letters with a two-colour rim, standing
// side by side in the band x = 50..260, y = 50..140.
void draw_title_letters(Screen& screen);

}  // namespace framberg
