#pragma once

namespace framberg {

class Screen;

// The three poses, each at its fixed place in the sky near the top left corner; the jump saves
// them as images. Suit and bib are colour indices, rounded half to even where drawn.
void draw_jumper_crouch(Screen& screen, float suit_colour, float bib_colour);
void draw_jumper_flight(Screen& screen, float suit_colour, float bib_colour);
void draw_jumper_landing(Screen& screen, float suit_colour, float bib_colour);
// The figure the player sees before the start: the crouch pose ten rows lower, moved by the
// jumper's offsets.
void draw_start_figure(Screen& screen, float offset_x, float offset_y, float suit_colour,
                       float bib_colour);

}  // namespace framberg
