#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "runtime/screen.h"

namespace framberg {

// The set of hills 1..15 that share a scheme, one bit per hill number.
constexpr std::uint16_t hill_set(std::initializer_list<int> hills) {
  std::uint16_t bits = 0;
  for (const int hill : hills) bits = static_cast<std::uint16_t>(bits | (1u << hill));
  return bits;
}

// One colour scheme of the in-run track, light at the top (entry 140) to dark (entry 148).
struct InrunScheme {
  std::uint16_t hills;
  std::array<PaletteEntry, 5> entries;  // palette entries 140, 142, 144, 146, 148
};

inline constexpr std::array<InrunScheme, 6> InrunColourTable = {{
    {hill_set({1, 6, 13}), {{{53, 26, 0}, {43, 21, 0}, {33, 16, 0}, {23, 11, 0}, {13, 6, 0}}}},
    {hill_set({3, 9}), {{{0, 37, 40}, {0, 31, 34}, {0, 25, 28}, {0, 19, 22}, {0, 13, 16}}}},
    {hill_set({2, 8, 14}), {{{53, 15, 15}, {43, 13, 13}, {33, 10, 10}, {23, 8, 8}, {13, 5, 5}}}},
    {hill_set({5, 11}), {{{37, 37, 37}, {31, 31, 31}, {25, 25, 25}, {19, 19, 19}, {13, 13, 13}}}},
    {hill_set({4, 10, 15}), {{{13, 26, 53}, {10, 21, 43}, {8, 16, 33}, {5, 11, 23}, {3, 6, 13}}}},
    {hill_set({7, 12}), {{{0, 0, 63}, {0, 0, 53}, {0, 0, 43}, {0, 0, 33}, {0, 0, 23}}}},
}};

// The pillar, the tower and the track of the in-run, the track in this hill's colours. The
// track's top two rows (colour 140) are the in-run the jump senses.
void draw_hill_scenery(Screen& screen, float hill_number);
// The hill line (colour 30, ground to the jump) and the snow below it.
void draw_hill_profile(Screen& screen);

}  // namespace framberg
