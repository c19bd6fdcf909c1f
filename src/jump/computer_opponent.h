#pragma once

#include "game/cup_state.h"
#include "game/game_options.h"
#include "game/jump_state.h"

namespace framberg {

struct Services;

// A turn in one-player mode with player 2 to jump: the computer's turn.
bool is_computer_turn(const GameOptions& options, const CupState& cup);
// The start of a run that does not wait for SPACE: the computer's pause and its takeoff offset
// (a replay takes the replayed jump's offset).
void computer_start(Services& services, JumpState& jump, const GameOptions& options,
                    const CupState& cup);
// Where the computer takes off.
float computer_takeoff_x(const JumpState& jump);

}  // namespace framberg
