#pragma once

#include <algorithm>
#include <cmath>

#include "runtime/screen.h"
#include "runtime/stop.h"

namespace framberg {

// Lines and ellipses refuse coordinates and radii beyond this size: it keeps the clipping
// products well inside 64 bits, and every float up to it is a whole number exactly.
inline constexpr float kCoordinateLimit = 16777216.0f;

// A real coordinate or radius as a whole number, halves to even.
inline int whole_coordinate(float value) {
  const float whole = std::nearbyint(value);
  if (!(std::fabs(whole) <= kCoordinateLimit)) {
    stop(kIllegalFunctionCall);
  }
  return static_cast<int>(whole);
}

// A coordinate for a service that only asks whether a point is on the screen: a point beyond
// it, however far, is just off it.
inline int screen_coordinate(float value) {
  if (std::isnan(value)) {
    stop(kIllegalFunctionCall);
  }
  return static_cast<int>(
      std::nearbyint(std::clamp(value, -1.0f, static_cast<float>(kScreenWidth))));
}

// A real argument as a whole number in [low, high], halves to even; anything else is refused.
inline int whole_in_range(float value, int low, int high) {
  const float whole = std::nearbyint(value);
  if (!(whole >= static_cast<float>(low) && whole <= static_cast<float>(high))) {
    stop(kIllegalFunctionCall);
  }
  return static_cast<int>(whole);
}

// A real colour argument as a whole number, halves to even; -1 is kept for the caller to resolve.
inline int colour_argument(float value) { return whole_in_range(value, -1, 255); }

inline bool on_screen(int x, int y) {
  return static_cast<unsigned>(x) < static_cast<unsigned>(kScreenWidth) &&
         static_cast<unsigned>(y) < static_cast<unsigned>(kScreenHeight);
}

}  // namespace framberg
