#pragma once

#include "jump/jump.h"
#include "support/test_game.h"

namespace framberg::test {

// The run of the jump the records describe, as the cup hands it over.
inline JumpRun jump_run(TestGame& t) {
  GameState& s = t.state;
  return {t.services, s.jump, s.poses, s.cup, s.wind, s.options, s.scene_images};
}

}  // namespace framberg::test
