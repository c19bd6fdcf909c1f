#pragma once

#include "jump/jump_state.h"

namespace framberg {

struct Game;

enum class JumpEnd { finished, disqualified, abandoned };

void reset_jump_state(JumpState& jump);
JumpEnd run_jump(Game& game);

}  // namespace framberg
