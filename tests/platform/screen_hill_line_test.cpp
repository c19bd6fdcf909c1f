/*
 * Draws a hill line from two ellipse arcs, compares it column by column with rows worked out apart
 * from Screen, and then flood fills below it. The fill stays below only while the line is closed,
 * so the last test moves one arc's start angle by 0.001 and expects the fill to break through.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/screen.h"

namespace framberg {
namespace {

constexpr int kSky = 53;
constexpr int kHillLine = 30;
constexpr int kSnow = 15;

// The scene's hill line: two arcs meeting corner to corner at (281,181) and (282,182).
void draw_hill(Screen& screen, float first_start_angle) {
  // The sky covers the whole screen, so it has to be painted before the arcs or it would wipe them
  // out.
  screen.fill_box(0, 0, 319, 199, kSky);
  screen.draw_ellipse(0, 525, 500, kHillLine, {.start_angle = first_start_angle, .aspect = {}});
  screen.draw_ellipse(293, 141, 50, kHillLine, {.start_angle = 4.5f, .aspect = {}});
}

// Row of the hill line in column x, from the circle's own geometry scaled by 213/256.
int expected_line_row(int x) {
  if (x <= 281) {
    const int v = static_cast<int>(std::lround(std::sqrt(500.0 * 500.0 - x * x)));
    // Adding 128 before dividing by 256 rounds to nearest: x = 0 gives v = 500 and 106628 / 256 =
    // 416, so row 109. Rows count downwards, so an arc above its centre subtracts.
    return 525 - (213 * v + 128) / 256;
  }
  const int v = static_cast<int>(std::lround(std::sqrt(50.0 * 50.0 - (x - 293) * (x - 293))));
  // This arc hangs below its centre, so the offset is added: x = 293 gives v = 50, 10778 / 256 =
  // 42 and row 183.
  return 141 + (213 * v + 128) / 256;
}

class ScreenHillLine : public ::testing::Test {
 protected:
  void SetUp() override { draw_hill(screen, 0.975f); }
  Screen screen;
};

TEST_F(ScreenHillLine, HasExactlyOnePixelInEveryColumn) {
  for (int x = 0; x < kScreenWidth; ++x) {
    int count = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      if (screen.read_pixel(x, y) == kHillLine) {
        ++count;
        EXPECT_EQ(y, expected_line_row(x)) << "column " << x;
      }
    }
    EXPECT_EQ(count, 1) << "column " << x;
  }
}

TEST_F(ScreenHillLine, RunsThroughTheKnownRows) {
  struct Stretch {
    int first_x, last_x, row;
  };
  const Stretch stretches[] = {{0, 22, 109},    {23, 38, 110},   {39, 59, 111},   {90, 90, 116},
                               {150, 150, 128}, {200, 200, 144}, {240, 240, 160}, {270, 270, 175},
                               {280, 281, 181}, {282, 285, 182}, {286, 300, 183}, {301, 305, 182},
                               {318, 319, 177}};
  for (const auto& s : stretches) {
    for (int x = s.first_x; x <= s.last_x; ++x) {
      EXPECT_EQ(screen.read_pixel(x, s.row), kHillLine) << "column " << x;
    }
  }
}

TEST_F(ScreenHillLine, SnowFillsExactlyBelowTheLine) {
  // The start lies ten rows below the line, which is at row 180 in column 310. Only kHillLine
  // stops the fill; sky is painted over like any other colour.
  screen.flood_fill(310, 190, kSnow, kHillLine);
  for (int x = 0; x < kScreenWidth; ++x) {
    const int line = expected_line_row(x);
    for (int y = 0; y < kScreenHeight; ++y) {
      const int expected = y < line ? kSky : y == line ? kHillLine : kSnow;
      ASSERT_EQ(screen.read_pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST(ScreenHillLeak, ALaterStartAngleOpensAGapAndTheSnowFloodsTheSky) {
  Screen screen;
  // The arc's end, 500 * cos(angle), moves from about 280.6 to 280.2, which leaves column 281
  // open: the fill climbs from (281,182) through (281,181) into the sky.
  draw_hill(screen, 0.976f);
  EXPECT_EQ(screen.read_pixel(280, 181), kHillLine);
  EXPECT_EQ(screen.read_pixel(281, 181), kSky);
  screen.flood_fill(310, 190, kSnow, kHillLine);
  EXPECT_EQ(screen.read_pixel(0, 0), kSnow);
  EXPECT_EQ(screen.read_pixel(160, 50), kSnow);
}

}  // namespace
}  // namespace framberg
