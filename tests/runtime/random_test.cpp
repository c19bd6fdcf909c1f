#include "runtime/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace framberg {
namespace {

// Expected values worked out by hand from x' = (x * 16598013 + 12820163) mod 2^24.
TEST(RandomTest, TheFirstValuesFromTheStartState) {
  Random random;
  EXPECT_EQ(random.state(), 327680u);
  const std::uint32_t states[] = {11837123, 8949370, 9722709, 4858052, 5065847};
  for (const std::uint32_t x : states) {
    EXPECT_EQ(random.random_unit(), static_cast<float>(x) / 16777216.0f);
    EXPECT_EQ(random.state(), x);
  }
}

// 12:34:56.78 is 45296.78 s, as a float 45296.78125 = 0x40E61E19'00000000 as a double; the
// top two 16-bit words give 0x40E6 ^ 0x1E19 = 0x5EFF.
TEST(RandomTest, SeedingPutsTheTimeIntoBits8To23AndKeepsTheLowByte) {
  Random random;
  random.seed_random({12, 34, 56, 78});
  EXPECT_EQ(random.state(), 0x5EFF00u);
  EXPECT_EQ(random.random_unit(), 6463939.0f / 16777216.0f);

  random.random_unit();  // state 4883834 = 0x4A857A
  random.seed_random({12, 34, 56, 78});
  EXPECT_EQ(random.state(), 0x5EFF7Au);
}

TEST(RandomTest, MidnightSeedsZeroBits) {
  Random random;
  random.seed_random({0, 0, 0, 0});
  EXPECT_EQ(random.state(), 0u);
  EXPECT_EQ(random.random_unit(), 12820163.0f / 16777216.0f);
}

TEST(RandomTest, ValuesStayBelowOne) {
  Random random;
  // The generator visits every 24-bit state once per cycle, the largest included.
  float largest = 0;
  for (int i = 0; i < (1 << 24); ++i) largest = std::max(largest, random.random_unit());
  EXPECT_EQ(largest, 16777215.0f / 16777216.0f);
  EXPECT_EQ(random.state(), 327680u);
}

}  // namespace
}  // namespace framberg
