#pragma once

#include <array>

#include "game/cup_state.h"
#include "game/game_options.h"
#include "game/wind_state.h"

namespace framberg {

class Random;

// Effect per unit of strength for each direction; the effect is added to the takeoff divisor.
inline constexpr std::array<float, 8> WindFactorTable = {-2, 19, 62.5f, 42.5f, 8, 5, -15, -37.5f};

// The step one random draw gives: 0 below 0.25 (and at it), +1 up to below 0.75, -1 from there.
float wind_step_from_draw(float draw);

void seed_wind(WindState& wind, Random& random);
// The drift before a jump, then the wind code's and the replay's overrides, then the effect.
void step_wind(WindState& wind, Random& random, const GameOptions& options, const CupState& cup);

}  // namespace framberg
