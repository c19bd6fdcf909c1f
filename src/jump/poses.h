#pragma once

#include "game/saved_images.h"

namespace framberg {

class Screen;

// Draws each pose in the sky above the in-run, saves it and wipes it away again.
void capture_poses(Screen& screen, float suit_colour, float bib_colour, PoseImages& poses);

}  // namespace framberg
