#include "cup/standings.h"

#include <cstddef>

#include "cup/bib.h"
#include "runtime/text.h"

namespace framberg {
namespace {

void print_line(Text& text, const CupState& cup, const std::array<PlayerProfile, 2>& players,
                float player) {
  const auto index = static_cast<std::size_t>(player) - 1;
  text.print_text("", true);
  text.print_text(players[index].name, false);
  text.print_text(":", false);
  text.print_text(cup.points[index], false);
  text.print_text("pts", true);
}

}  // namespace

void show_standings(Text& text, CupState& cup, const std::array<PlayerProfile, 2>& players) {
  const float first = cup.points[0];
  const float second = cup.points[1];
  // Level with nobody leading before: player 1 first, as in the turn order.
  std::array<float, 2> order{1, 2};
  if (first > second) {
    cup.leader = 1;
  } else if (second > first) {
    order = {2, 1};
    cup.leader = 2;
  } else if (cup.leader == 1) {
    // The players have just drawn level: the one who led is still named first this time.
    cup.leader = 0;
    cup.bib_colour = kPlainBibColour;
  } else if (cup.leader == 2) {
    order = {2, 1};
    cup.leader = 0;
    cup.bib_colour = kPlainBibColour;
  }
  for (const float player : order) print_line(text, cup, players, player);
}

}  // namespace framberg
