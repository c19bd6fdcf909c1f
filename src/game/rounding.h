#pragma once

#include <cmath>
#include <cstddef>

namespace framberg {

// Game quantities are floats; each sum or product is taken in extended precision and rounded to
// a float once, where it is stored or passed on.

// An offset moved by a fixed amount.
inline float shifted(float offset, long double by) {
  return static_cast<float>(static_cast<long double>(offset) + by);
}

// value * factor, rounded to a whole number, halves to even.
inline float rounded_product(float value, long double factor) {
  return static_cast<float>(std::nearbyint(static_cast<long double>(value) * factor));
}

// value + step, rounded to a whole number, halves to even.
inline float rounded_sum(float value, long double step) {
  return static_cast<float>(std::nearbyint(static_cast<long double>(value) + step));
}

// A float that holds a whole number (a direction, a choice) as an index into a table.
inline std::size_t table_index(float whole) {
  return static_cast<std::size_t>(std::nearbyint(whole));
}

// A float that holds a whole number (points, a round) as an int, for those outside the game.
inline int whole_number(float whole) { return static_cast<int>(std::nearbyint(whole)); }

}  // namespace framberg
