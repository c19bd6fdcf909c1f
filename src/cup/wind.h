#pragma once

#include <array>

#include "cup/wind_state.h"

namespace framberg {

struct CupState;
struct GameOptions;
struct Platform;
class Random;

// Effect per unit of strength for each direction; the effect is added to the takeoff divisor.
inline constexpr std::array<float, 8> WindFactorTable = {-2, 19, 62.5f, 42.5f, 8, 5, -15, -37.5f};

struct ArrowSegment {
  int x1;
  int y1;
  int x2;
  int y2;
};

// The arrow of each direction, three segments in colour 4 inside the square (290,10)-(300,20).
inline constexpr std::array<std::array<ArrowSegment, 3>, 8> ArrowGlyphTable = {{
    {{{300, 10, 290, 20}, {290, 15, 290, 20}, {290, 20, 295, 20}}},  // 0 down-left
    {{{290, 15, 300, 15}, {290, 15, 295, 10}, {290, 15, 295, 20}}},  // 1 left
    {{{290, 10, 300, 20}, {290, 10, 290, 15}, {290, 10, 295, 10}}},  // 2 up-left
    {{{295, 10, 295, 20}, {295, 10, 290, 15}, {295, 10, 300, 15}}},  // 3 up
    {{{300, 10, 290, 20}, {300, 10, 300, 15}, {295, 10, 300, 10}}},  // 4 up-right
    {{{290, 15, 300, 15}, {300, 15, 295, 10}, {300, 15, 295, 20}}},  // 5 right
    {{{290, 10, 300, 20}, {300, 20, 300, 15}, {295, 20, 300, 20}}},  // 6 down-right
    {{{295, 10, 295, 20}, {295, 20, 290, 15}, {295, 20, 300, 15}}},  // 7 down
}};

// The step one random draw gives: 0 below 0.25 (and at it), +1 up to below 0.75, -1 from there.
float wind_step_from_draw(float draw);

void seed_wind(WindState& wind, Random& random);
// The drift before a jump, then the wind code's and the replay's overrides, then the effect.
void step_wind(WindState& wind, Random& random, const GameOptions& options, const CupState& cup);
void draw_wind_indicator(const WindState& wind, Platform& platform);

}  // namespace framberg
