#pragma once

#include "game/cup_state.h"
#include "game/jump_state.h"
#include "game/saved_images.h"
#include "game/wind_state.h"

namespace framberg {

struct Services;

// After a finished run: the distance and the landing pose, then "r" for a replay of the same turn
// (the replayed jump's player, turn, wind and computer offset kept) or SPACE for the points and
// the next turn.
void settle_jump(Services& services, JumpState& jump, CupState& cup, WindState& wind,
                 const PoseImages& poses);
// After SPACE too early: no points, and the next turn once SPACE is pressed.
void settle_disqualification(Services& services, CupState& cup);

}  // namespace framberg
