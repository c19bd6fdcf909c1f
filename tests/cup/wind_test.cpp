#include "cup/wind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "cup/cup_state.h"
#include "platform/font_cp437.h"
#include "platform/random.h"
#include "scene/scene.h"
#include "shell/game_options.h"
#include "support/test_game.h"

namespace framberg {
namespace {

// The generator's next value from a given state, worked out here on its own.
std::uint32_t next_state(std::uint32_t x) {
  return static_cast<std::uint32_t>((std::uint64_t{x} * 16598013u + 12820163u) % 16777216u);
}
double next_draw(std::uint32_t x) { return next_state(x) / 16777216.0; }

// Draws and drops values until the next two draws satisfy the wish.
void advance_until(Random& random, const std::function<bool(double, double)>& wish) {
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t x = random.state();
    if (wish(next_draw(x), next_draw(next_state(x)))) return;
    random.random_unit();
  }
  FAIL() << "no such pair of draws";
}

bool plus_one(double draw) { return draw > 0.25 && draw < 0.75; }
bool minus_one(double draw) { return draw >= 0.75; }

TEST(WindStepFromDraw, ThresholdsAtAQuarterAndThreeQuarters) {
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
  EXPECT_EQ(directions, (std::set<float>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(strengths, (std::set<float>{0, 1, 2, 3, 4}));
}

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
  advance_until(random, [](double d, double s) { return minus_one(d) && plus_one(s); });
  step();
  EXPECT_EQ(wind.direction, 3);
  EXPECT_EQ(wind.strength, 3);
  EXPECT_EQ(wind.effect, 42.5f * 3);
}

// The walk from the start of the generator, draw by draw, against the rule written out here.
TEST_F(StepWindTest, WalksByTheDraws) {
  wind = {.direction = 5, .strength = 1};
  for (int jump = 0; jump < 300; ++jump) {
    const std::uint32_t x = random.state();
    const double first = next_draw(x);
    const double second = next_draw(next_state(x));
    auto step_of = [](double draw) { return draw <= 0.25 ? 0 : draw < 0.75 ? 1 : -1; };
    const int direction = (static_cast<int>(wind.direction) + step_of(first) + 8) % 8;
    const int strength = std::clamp(static_cast<int>(wind.strength) + step_of(second), 0, 4);
    step();
    ASSERT_EQ(wind.direction, direction) << "jump " << jump;
    ASSERT_EQ(wind.strength, strength) << "jump " << jump;
    ASSERT_EQ(wind.effect, WindFactorTable[static_cast<std::size_t>(direction)] * strength);
  }
}

TEST_F(StepWindTest, WindCodeForcesTheStrongestWind) {
  options.wind_code = 2;
  for (int jump = 0; jump < 20; ++jump) {
    step();
    EXPECT_EQ(wind.direction, 2);
    EXPECT_EQ(wind.strength, 4);
    EXPECT_EQ(wind.effect, 250);
  }
}

TEST_F(StepWindTest, ReplayRepeatsTheSavedWindAlsoOverTheCode) {
  wind = {.direction = 1, .strength = 1, .saved_direction = 6, .saved_strength = 3};
  cup.replay = 2;
  step();
  EXPECT_EQ(wind.direction, 6);
  EXPECT_EQ(wind.strength, 3);
  EXPECT_EQ(wind.effect, -45);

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
    Random expected = random;
    expected.random_unit();
    expected.random_unit();
    step();
    EXPECT_EQ(random.state(), expected.state()) << "code " << code << ", replay " << replay;
  }
}

TEST_F(StepWindTest, EffectIsTheFactorTimesTheStrength) {
  const float effect_at_4[] = {-8, 76, 250, 170, 32, 20, -60, -150};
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

// The arrows as the segments stand in the table of directions; all of them are straight or
// diagonal, so their pixels can be walked one step at a time.
struct Arrow {
  int tip_x;
  int tip_y;
  int segments[3][4];
};

const Arrow kArrows[8] = {
    {290, 20, {{300, 10, 290, 20}, {290, 15, 290, 20}, {290, 20, 295, 20}}},
    {290, 15, {{290, 15, 300, 15}, {290, 15, 295, 10}, {290, 15, 295, 20}}},
    {290, 10, {{290, 10, 300, 20}, {290, 10, 290, 15}, {290, 10, 295, 10}}},
    {295, 10, {{295, 10, 295, 20}, {295, 10, 290, 15}, {295, 10, 300, 15}}},
    {300, 10, {{300, 10, 290, 20}, {300, 10, 300, 15}, {295, 10, 300, 10}}},
    {300, 15, {{290, 15, 300, 15}, {300, 15, 295, 10}, {300, 15, 295, 20}}},
    {300, 20, {{290, 10, 300, 20}, {300, 20, 300, 15}, {295, 20, 300, 20}}},
    {295, 20, {{295, 10, 295, 20}, {295, 20, 290, 15}, {295, 20, 300, 15}}},
};

std::set<std::pair<int, int>> arrow_pixels(const Arrow& arrow) {
  std::set<std::pair<int, int>> pixels;
  for (const auto& [x1, y1, x2, y2] : arrow.segments) {
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    for (int x = x1, y = y1;; x += dx, y += dy) {
      pixels.insert({x, y});
      if (x == x2 && y == y2) break;
    }
  }
  return pixels;
}

class WindIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test.platform.open_screen();
    paint_sky(test.platform.screen);
  }
  int pixel(int x, int y) { return test.platform.screen.read_pixel(x, y); }
  testing::TestGame test;
};

TEST_F(WindIndicatorTest, ArrowOfEachDirection) {
  for (int direction = 0; direction < 8; ++direction) {
    test.platform.screen.fill_box(0, 0, 319, 199, 53);
    draw_wind_indicator({.direction = static_cast<float>(direction), .strength = 1}, test.platform);
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < 40; ++y) {
      for (int x = 270; x < kScreenWidth; ++x) {
        if (pixel(x, y) == 4) drawn.insert({x, y});
      }
    }
    const Arrow& arrow = kArrows[direction];
    EXPECT_EQ(drawn, arrow_pixels(arrow)) << "direction " << direction;
    EXPECT_EQ(pixel(arrow.tip_x, arrow.tip_y), 4);
  }
}

TEST_F(WindIndicatorTest, FrameAndStrengthFigureBelowIt) {
  draw_wind_indicator({.direction = 2, .strength = 3}, test.platform);
  for (int x = 287; x <= 303; ++x) {
    EXPECT_EQ(pixel(x, 7), 0);
    EXPECT_EQ(pixel(x, 23), 0);
  }
  for (int y = 7; y <= 23; ++y) {
    EXPECT_EQ(pixel(287, y), 0);
    EXPECT_EQ(pixel(303, y), 0);
  }
  EXPECT_EQ(pixel(286, 7), 53);
  EXPECT_EQ(pixel(288, 8), 53);

  ASSERT_FALSE(test.host.prints().empty());
  const PrintRecord& print = test.host.prints().back();
  EXPECT_EQ(print.row, 4);
  EXPECT_EQ(print.column, 36);
  EXPECT_EQ(print.colour, 15);
  EXPECT_EQ(print.text, " 3 ");
  // The digit's cell: column 37 of text row 4.
  const Glyph& three = kFontTable['3'];
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool lit = (three[static_cast<std::size_t>(r)] >> (7 - c)) & 1;
      EXPECT_EQ(pixel(288 + c, 24 + r), lit ? 15 : 0) << "cell pixel " << c << "," << r;
    }
  }
  EXPECT_EQ(test.platform.text.colour(), 15);
  EXPECT_EQ(test.platform.text.row(), 5);
  EXPECT_EQ(test.platform.text.column(), 1);
}

TEST_F(WindIndicatorTest, StrengthZeroStillShowsTheArrowAndTheFigure) {
  draw_wind_indicator({.direction = 0, .strength = 0}, test.platform);
  EXPECT_EQ(pixel(290, 20), 4);
  EXPECT_EQ(test.host.prints().back().text, " 0 ");
}

}  // namespace
}  // namespace framberg
