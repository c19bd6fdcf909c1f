#pragma once

#include <cstdint>

#include "runtime/host.h"

namespace framberg {

// The game's pseudo-random generator: a 24-bit state stepped by a linear congruence.
class Random {
 public:
  // A value in [0, 1), a multiple of 1/16777216.
  float random_unit();
  // Seeds bits 8 to 23 of the state from the time of day; bits 0 to 7 are kept.
  void seed_random(const TimeOfDay& time);

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 327680;
};

}  // namespace framberg
