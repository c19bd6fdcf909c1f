#pragma once

#include "cup/wind_state.h"

namespace framberg {

struct CupState;
struct GameOptions;
struct Platform;
class Random;

void seed_wind(WindState& wind, Random& random);
void step_wind(WindState& wind, Random& random, const GameOptions& options, const CupState& cup);
void draw_wind_indicator(const WindState& wind, Platform& platform);

}  // namespace framberg
