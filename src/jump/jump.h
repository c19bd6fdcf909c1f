#pragma once

#include <optional>

#include "game/cup_state.h"
#include "game/game_options.h"
#include "game/jump_state.h"
#include "game/saved_images.h"
#include "game/wind_state.h"

namespace framberg {

struct Services;

enum class JumpEnd { finished, disqualified, abandoned };

// What one run works with: it moves the jumper and captures the poses, and only reads the cup,
// the wind, the options and the backdrops the scene saved.
struct JumpRun {
  Services& services;
  JumpState& jump;
  PoseImages& poses;
  const CupState& cup;
  const WindState& wind;
  const GameOptions& options;
  const SceneImages& backdrops;
};

void reset_jump_state(JumpState& jump);
JumpEnd run_jump(const JumpRun& run);

// One frame after its pacing rest; yields the run's end in the frame that ends it.
std::optional<JumpEnd> advance_frame(const JumpRun& run);

}  // namespace framberg
