#pragma once

namespace framberg {

// On/off values are stored as 0 and 2 and compared with 2.
inline constexpr float kOff = 0.0f;
inline constexpr float kOn = 2.0f;

}  // namespace framberg
