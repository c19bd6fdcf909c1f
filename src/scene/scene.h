#pragma once

namespace framberg {

struct Game;
class Screen;

// Draws the turn's picture from nothing and saves the five backdrops the jump repairs from.
void compose_scene(Game& game);
void paint_sky(Screen& screen);
// Copies colour-16 pixels of the top eleven rows into the status bar as gradient text.
void gradient_copy(Screen& screen, float offset);
// The leader jumps with bib 44, the other jumper with 15; on equal points the bib is kept.
float bib_colour_for(float leader, float current_player, float bib_colour);

}  // namespace framberg
