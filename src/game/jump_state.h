/*
 * Keeps one jump's state as plain floats, starting on the snow with its on/off fields off.
 */
#pragma once

#include "game/on_off.h"

namespace framberg {

// Same 0 as kOff, so a zeroed phase means on the snow.
inline constexpr float kOnSnow = 0.0f;
inline constexpr float kAirborne = 2.0f;

struct JumpState {
  float offset_x = 0;
  float offset_y = 0;
  float phase = kOnSnow;
  float vertical_speed = -0.2f;
  float sink_rate = 0;
  float takeoff_x = 0;
  float landing_x = 0;
  float distance = 0;
  float landed = kOff;
  float missed_takeoff = kOff;
  float provisional_taken = kOff;
  float sensed_colour = 0;
  float cpu_offset = 0;
  float saved_cpu_offset = 0;
  friend bool operator==(const JumpState&, const JumpState&) = default;
};

}  // namespace framberg
