#pragma once

#include "jump/jump_state.h"

namespace framberg {

struct Game;

enum class TurnEnd { next_turn, replay_turn };

// The start of a run that does not wait for SPACE: the computer's pause and its takeoff offset.
void computer_start(Game& game);
float computer_takeoff_x(const JumpState& jump);
TurnEnd settle_jump(Game& game);
TurnEnd settle_disqualification(Game& game);

}  // namespace framberg
