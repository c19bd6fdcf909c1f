/*
 * Steps a 24-bit state for each number drawn and stirs the time of day into its upper 16 bits when
 * seeded. Both work on the same state, so a seed changes where the sequence goes on from.
 */
#include "runtime/random.h"

#include <bit>
#include <cstring>

namespace framberg {

namespace {

// std::bit_cast where the standard library has it.
std::uint64_t bits_of(double value) {
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<std::uint64_t>(value);
#else
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
#endif
}

constexpr std::uint64_t kMultiplier = 16598013;
constexpr std::uint64_t kIncrement = 12820163;
constexpr std::uint32_t kStateMask = 0xFFFFFF;  // the state is 24 bits
constexpr float kStateRange = 16777216.0f;
}  // namespace

float Random::random_unit() {
  // The product stays below 2^48, so masking last loses nothing: the initial 327680 steps to
  // 11837123, returned as about 0.70555.
  state_ = static_cast<std::uint32_t>((state_ * kMultiplier + kIncrement) & kStateMask);
  // Exact: the state and 2^24 are both representable in a float.
  return static_cast<float>(state_) / kStateRange;
}

void Random::seed_random(const TimeOfDay& time) {
  const long double seconds = static_cast<long double>(time.hours) * 3600 +
                              static_cast<long double>(time.minutes) * 60 + time.seconds +
                              static_cast<long double>(time.hundredths) / 100;
  const std::uint64_t bits = bits_of(static_cast<double>(static_cast<float>(seconds)));
  const auto mixed = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  // Noon is 43200 seconds, whose top two 16-bit words 0x40E5 and 0x1800 mix to 0x58E5; state
  // 0x050000 becomes 0x58E500.
  state_ = (mixed << 8) | (state_ & 0xFF);
}

}  // namespace framberg
