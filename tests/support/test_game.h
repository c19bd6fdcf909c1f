#pragma once

#include <cstdint>
#include <limits>

#include "game/game_state.h"
#include "support/test_platform.h"

namespace framberg::test {

// The services on the virtual clock and a fresh set of the game's records, for tests that drive
// the screens, the cup or the jump directly.
struct TestGame : TestPlatform {
  using TestPlatform::TestPlatform;

  GameState state;
};

}  // namespace framberg::test
