#include "cup/bib.h"

#include <gtest/gtest.h>

namespace framberg {
namespace {

TEST(BibColourFor, TheLeaderWearsTheLeadersBibAndALevelScoreKeepsTheLastOne) {
  struct Case {
    float leader;
    float current_player;
    float bib_before;
    float bib;
  };
  // 44 is the leader's bib, 15 the plain one.
  const Case cases[] = {
      {1, 1, 15, 44},
      {1, 2, 44, 15},
      {2, 1, 44, 15},
      {2, 2, 15, 44},
      // Whatever the last jumper wore, a leader's turn and the other's turn each get their own.
      {1, 1, 44, 44},
      {1, 2, 15, 15},
      {2, 1, 15, 15},
      {2, 2, 44, 44},
      // Nobody ahead: the bib stays as it was, for either player.
      {0, 1, 15, 15},
      {0, 2, 15, 15},
      {0, 1, 44, 44},
      {0, 2, 44, 44},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bib_colour_for(c.leader, c.current_player, c.bib_before), c.bib)
        << "leader " << c.leader << ", player " << c.current_player << ", bib before "
        << c.bib_before;
  }
}

}  // namespace
}  // namespace framberg
