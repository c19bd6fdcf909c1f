#pragma once

#include <optional>

#include "jump/jump_state.h"

namespace framberg {

struct Game;

enum class JumpEnd { finished, disqualified, abandoned };

// Who takes off: a person's SPACE or the computer at its chosen point.
enum class Jumper { person, computer };

void reset_jump_state(JumpState& jump);
JumpEnd run_jump(Game& game);

// A turn in one-player mode with player 2 to jump: the computer's turn.
bool is_computer_turn(const Game& game);
// Draws each pose in the sky above the in-run, saves it and wipes it away again.
void capture_poses(Game& game);
// One frame after its pacing rest; yields the run's end in the frame that ends it.
std::optional<JumpEnd> advance_frame(Game& game);
void take_off(Game& game, Jumper jumper);
// The chirp, the landing point and the distance; the jumper slides on along the hill line.
void land(Game& game);

}  // namespace framberg
