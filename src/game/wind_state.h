#pragma once

namespace framberg {

struct WindState {
  float direction = 0;  // 0..7: 0 down-left, each step 45 degrees clockwise
  float strength = 0;   // 0..4
  float effect = 0;     // WindFactorTable[direction] * strength, read at takeoff
  float saved_direction = 0;
  float saved_strength = 0;
  friend bool operator==(const WindState&, const WindState&) = default;
};

}  // namespace framberg
