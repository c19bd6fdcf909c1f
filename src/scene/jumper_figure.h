#pragma once

namespace framberg {

class Screen;

void draw_jumper_crouch(Screen& screen, float suit_colour, float bib_colour);
void draw_jumper_flight(Screen& screen, float suit_colour, float bib_colour);
void draw_jumper_landing(Screen& screen, float suit_colour, float bib_colour);

}  // namespace framberg
