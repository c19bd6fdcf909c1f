/*
 * Checks how the wind is seeded and how it changes from step to step, with results predicted from
 * the random generator's state. The helpers repeat the generator's arithmetic outside Random, so a
 * test can look ahead at the next two draws without taking them. The first draw belongs to the
 * direction and the second to the strength, and the tests hold the code to that order. A wind code
 * or a replay replaces the walked wind, yet the same two draws are still taken.
 */
#include "cup/wind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "game/cup_state.h"
#include "game/game_options.h"
#include "game/wind_state.h"
#include "runtime/random.h"

namespace framberg {
namespace {

// The generator's next value from a given state, worked out here on its own.
std::uint32_t next_state(std::uint32_t x) {
  // The 64-bit product holds the full value, up to about 2^48, before the remainder brings it back
  // below 2^24.
  return static_cast<std::uint32_t>((std::uint64_t{x} * 16598013u + 12820163u) % 16777216u);
}
double next_draw(std::uint32_t x) { return next_state(x) / 16777216.0; }

// Draws and drops values until the next two draws satisfy the wish.
void advance_until(Random& random, const std::function<bool(double, double)>& wish) {
  // The draws are worked out from the state before anything is taken, so on return the wished pair
  // is still ahead and the next step consumes it. One value is dropped at a time, so each second
  // draw is also tried as a first.
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t x = random.state();
    if (wish(next_draw(x), next_draw(next_state(x)))) return;
    random.random_unit();
  }
  FAIL() << "no such pair of draws";
}

// A draw of exactly 0.25 meets neither this nor minus_one: it means no step.
bool plus_one(double draw) { return draw > 0.25 && draw < 0.75; }
bool minus_one(double draw) { return draw >= 0.75; }

TEST(WindStepFromDraw, ThresholdsAtAQuarterAndThreeQuarters) {
  // The values sit on and just beside both thresholds, and 0.99999994f is the largest float below
  // 1.
  const std::pair<float, float> cases[] = {{0.0f, 0},       {0.2f, 0},  {0.25f, 0},
                                           {0.2500001f, 1}, {0.5f, 1},  {0.74f, 1},
                                           {0.75f, -1},     {0.9f, -1}, {0.99999994f, -1}};
  for (const auto& [draw, step] : cases) EXPECT_EQ(wind_step_from_draw(draw), step) << draw;
}

TEST(SeedWind, DirectionThenStrengthFromTwoDraws) {
  Random random;
  const std::uint32_t start = random.state();
  const double first = next_draw(start);
  const double second = next_draw(next_state(start));
  WindState wind;
  seed_wind(wind, random);
  // Rounding to the nearest whole number gives 0 to 7, with the two end values half as likely as
  // the rest. A first draw of 0.6 gives 4.2 and so direction 4.
  EXPECT_EQ(wind.direction, std::nearbyint(first * 7));
  EXPECT_EQ(wind.strength, std::nearbyint(second * 4));
  EXPECT_EQ(random.state(), next_state(next_state(start)));
}

TEST(SeedWind, StaysInRangeOverManyDraws) {
  Random random;
  std::set<float> directions;
  std::set<float> strengths;
  for (int i = 0; i < 2000; ++i) {
    WindState wind;
    seed_wind(wind, random);
    directions.insert(wind.direction);
    strengths.insert(wind.strength);
  }
  // Comparing whole sets catches a value outside the range as well as one that never turns up.
  EXPECT_EQ(directions, (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(strengths, (std::set<float>{0, 1, 2, 3, 4}));
}

// Holds what step_wind works on, so the wind and the generator carry over from one step to the
// next within a test. The default options and cup state leave the walk to the draws.
class StepWindTest : public ::testing::Test {
 protected:
  void step() { step_wind(wind, random, options, cup); }
  WindState wind;
  Random random;
  GameOptions options;
  CupState cup;
};

TEST_F(StepWindTest, DirectionWrapsAround) {
  wind = {.direction = 7, .strength = 2};
  advance_until(random, [](double d, double) { return plus_one(d); });
  step();
  EXPECT_EQ(wind.direction, 0);

  wind.direction = 0;
  advance_until(random, [](double d, double) { return minus_one(d); });
  step();
  EXPECT_EQ(wind.direction, 7);
}

TEST_F(StepWindTest, StrengthIsClamped) {
  wind = {.direction = 3, .strength = 4};
  advance_until(random, [](double, double s) { return plus_one(s); });
  step();
  EXPECT_EQ(wind.strength, 4);

  wind.strength = 0;
  advance_until(random, [](double, double s) { return minus_one(s); });
  step();
  EXPECT_EQ(wind.strength, 0);
  EXPECT_EQ(wind.effect, 0);
}

TEST_F(StepWindTest, DirectionDrawComesFirst) {
  wind = {.direction = 4, .strength = 2};
  // The two steps go opposite ways so that a swapped order shows: it would give direction 5 and
  // strength 1 instead of 3 and 3.
  advance_until(random, [](double d, double s) { return minus_one(d) && plus_one(s); });
  step();
  EXPECT_EQ(wind.direction, 3);
  EXPECT_EQ(wind.strength, 3);
  EXPECT_EQ(wind.effect, 42.5f * 3);
}

// The walk from the start of the generator, draw by draw, against the rule written out here.
TEST_F(StepWindTest, WalksByTheDraws) {
  const float factors[] = {-2, 19, 62.5f, 42.5f, 8, 5, -15, -37.5f};
  wind = {.direction = 5, .strength = 1};
  for (int jump = 0; jump < 300; ++jump) {
    // The state has to be read before step(), which moves the generator on by two draws.
    const std::uint32_t x = random.state();
    const double first = next_draw(x);
    const double second = next_draw(next_state(x));
    auto step_of = [](double draw) { return draw <= 0.25 ? 0 : draw < 0.75 ? 1 : -1; };
    // Adding 8 keeps the sum from going negative before the remainder: direction 0 with step -1
    // gives 7 % 8 = 7.
    const int direction = (static_cast<int>(wind.direction) + step_of(first) + 8) % 8;
    const int strength = std::clamp(static_cast<int>(wind.strength) + step_of(second), 0, 4);
    step();
    ASSERT_EQ(wind.direction, direction) << "jump " << jump;
    ASSERT_EQ(wind.strength, strength) << "jump " << jump;
    ASSERT_EQ(wind.effect, factors[direction] * strength) << "jump " << jump;
  }
}

TEST_F(StepWindTest, WindCodeForcesTheStrongestWind) {
  options.wind_code = 2;
  for (int jump = 0; jump < 20; ++jump) {
    step();
    EXPECT_EQ(wind.direction, 2);
    EXPECT_EQ(wind.strength, 4);
    // Direction 2 has the factor 62.5, and 62.5 * 4 = 250.
    EXPECT_EQ(wind.effect, 250);
  }
}

TEST_F(StepWindTest, ReplayRepeatsTheSavedWindAlsoOverTheCode) {
  // One step from direction 1 and strength 1 cannot reach 6 and 3, so those values must come from
  // the saved wind.
  wind = {.direction = 1, .strength = 1, .saved_direction = 6, .saved_strength = 3};
  cup.replay = 2;
  step();
  EXPECT_EQ(wind.direction, 6);
  EXPECT_EQ(wind.strength, 3);
  EXPECT_EQ(wind.effect, -45);

  // The code alone would force direction 2 and strength 4, so an unchanged 6 and 3 shows that the
  // replay wins.
  options.wind_code = 2;
  step();
  EXPECT_EQ(wind.direction, 6);
  EXPECT_EQ(wind.strength, 3);
}

TEST_F(StepWindTest, BothDrawsAreTakenWhateverOverridesTheWalk) {
  const std::pair<float, float> settings[] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};  // code, replay
  for (const auto& [code, replay] : settings) {
    options.wind_code = code;
    cup.replay = replay;
    // A copy of the generator takes the two draws, leaving the real one for step() to move.
    Random expected = random;
    expected.random_unit();
    expected.random_unit();
    step();
    EXPECT_EQ(random.state(), expected.state()) << "code " << code << ", replay " << replay;
  }
}

TEST_F(StepWindTest, EffectIsTheFactorTimesTheStrength) {
  const float effect_at_4[] = {-8, 76, 250, 170, 32, 20, -60, -150};
  // A replay sets direction and strength straight from the saved fields, so all 40 pairs can be
  // tried without searching for draws.
  cup.replay = 2;
  for (int direction = 0; direction < 8; ++direction) {
    for (int strength = 0; strength <= 4; ++strength) {
      wind.saved_direction = static_cast<float>(direction);
      wind.saved_strength = static_cast<float>(strength);
      step();
      EXPECT_EQ(wind.effect, effect_at_4[direction] * strength / 4)
          << "direction " << direction << ", strength " << strength;
    }
  }
}

}  // namespace
}  // namespace framberg
