#pragma once

namespace framberg {

struct Game;
class Screen;

// Draws the turn's picture from nothing and saves the five backdrops the jump repairs from.
void compose_scene(Game& game);
void paint_sky(Screen& screen);
// Copies colour-16 pixels of the top eleven rows into the status bar as gradient text.
void gradient_copy(Screen& screen, float offset);

}  // namespace framberg
