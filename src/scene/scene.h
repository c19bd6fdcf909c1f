#pragma once

namespace framberg {

struct CupState;
struct JumpState;
struct Services;
struct SceneImages;
struct WindState;
class Screen;

// Draws the turn's picture from nothing, with the wind already stepped and the bib colour
// settled for the jumper, puts the jumper at the top of the in-run and saves the five backdrops
// the jump repairs from.
void compose_scene(Services& services, const CupState& cup, const WindState& wind, JumpState& jump,
                   SceneImages& images);
void paint_sky(Screen& screen);
// Copies colour-16 pixels of the top eleven rows into the status bar as gradient text.
void gradient_copy(Screen& screen, float offset);

}  // namespace framberg
