#pragma once

#include <array>

#include "game/cup_state.h"
#include "game/player_profile.h"

namespace framberg {

class Text;

// Prints both standings lines, leader first, and settles the leader and the bib colour.
void show_standings(Text& text, CupState& cup, const std::array<PlayerProfile, 2>& players);

}  // namespace framberg
