#pragma once

#include <array>

#include "game/wind_state.h"

namespace framberg {

struct Services;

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

// The arrow of the wind's direction in its frame, and the strength figure below it.
void draw_wind_indicator(Services& services, const WindState& wind);

}  // namespace framberg
