/*
 * Helpers that scan a whole screen, giving either the set of its lit points or a tally of one
 * colour.
 */
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "runtime/screen.h"

namespace framberg::test {

using Points = std::set<std::pair<int, int>>;

// Every pixel that is not colour 0.
inline Points lit_pixels(const Screen& screen) {
  Points points;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (screen.read_pixel(x, y) != 0) points.insert({x, y});
    }
  }
  return points;
}

// A colour outside 0 to 255 matches no pixel and gives 0.
inline int count_colour(const Screen& screen, int colour) {
  int count = 0;
  for (std::uint8_t p : screen.pixels()) count += p == colour;
  return count;
}

}  // namespace framberg::test
