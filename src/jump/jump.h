#pragma once

#include <optional>

#include "jump/jump_state.h"

namespace framberg {

struct Game;

// The takeoff edge: the in-run's last column, from which distances are measured.
inline constexpr float kInrunEnd = 50;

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
// Gives the box from (left, top) to (18, 65), relative to the jumper's offsets, back to the sky:
// the crouch the jumper leaves at takeoff.
void wipe_crouch(Game& game, long double left, long double top);
// The chirp, the landing point and the distance; the jumper slides on along the hill line.
void land(Game& game);

}  // namespace framberg
