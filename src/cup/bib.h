#pragma once

namespace framberg {

// The leader jumps in the leader's bib, everyone else in the plain one.
inline constexpr float kLeaderBibColour = 44;
inline constexpr float kPlainBibColour = 15;

// The bib of the jumper about to jump. With nobody ahead (level on points) the last bib is kept;
// the standings give the plain bib back when the players draw level.
float bib_colour_for(float leader, float current_player, float bib_colour);

}  // namespace framberg
