/*
 * Picks the bib by whether the current player leads; unless both numbers are 1 or 2, the colour
 * passed in comes back.
 */
#include "cup/bib.h"

namespace framberg {

float bib_colour_for(float leader, float current_player, float bib_colour) {
  if (leader == 1) {
    if (current_player == 1) return kLeaderBibColour;
    if (current_player == 2) return kPlainBibColour;
  }
  if (leader == 2) {
    if (current_player == 1) return kPlainBibColour;
    if (current_player == 2) return kLeaderBibColour;
  }
  return bib_colour;
}

}  // namespace framberg
