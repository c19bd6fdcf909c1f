#pragma once

#include <cstdint>

namespace framberg {

// A 6-bit palette intensity as an 8-bit one: 0 stays 0 and 63 becomes 255.
constexpr std::uint8_t eight_bit_intensity(std::uint8_t six_bit) {
  return static_cast<std::uint8_t>(six_bit * 4 + six_bit / 16);
}

}  // namespace framberg
