#pragma once

#include <cstdint>
#include <limits>

#include "game/game_state.h"
#include "support/test_services.h"

namespace framberg::test {

// The services on the virtual clock and a fresh set of the game's records, for tests that drive
// the screens, the cup or the jump directly.
struct TestGame : TestServices {
  using TestServices::TestServices;

  GameState state;
};

}  // namespace framberg::test
