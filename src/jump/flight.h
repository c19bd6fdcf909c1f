#pragma once

#include "game/jump_state.h"
#include "jump/jump.h"

namespace framberg {

struct Services;
class Screen;

// The takeoff edge: the in-run's last column, from which distances are measured.
inline constexpr float kInrunEnd = 50;

// Who takes off: a person's SPACE or the computer at its chosen point.
enum class Jumper { person, computer };

void take_off(const JumpRun& run, Jumper jumper);
// Gives the box from (left, top) to (18, 65), relative to the jumper's offsets, back to the sky:
// the crouch the jumper leaves at takeoff.
void wipe_crouch(Screen& screen, const JumpState& jump, long double left, long double top);
// The chirp, the landing point and the distance; the jumper slides on along the hill line.
void land(Services& services, JumpState& jump);

}  // namespace framberg
