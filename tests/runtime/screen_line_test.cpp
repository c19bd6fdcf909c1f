#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/screen.h"
#include "support/screen_checks.h"

namespace framberg {
namespace {

using namespace test;

Points row_span(int x1, int x2, int y) {
  Points points;
  for (int x = x1; x <= x2; ++x) points.insert({x, y});
  return points;
}

struct LineCase {
  std::string name;
  float x1, y1, x2, y2;
  Points expected;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class ScreenLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ScreenLine, SetsExactlyTheseAndReverseTheSame) {
  const LineCase& c = GetParam();
  Screen forward;
  forward.draw_line(c.x1, c.y1, c.x2, c.y2, 7);
  EXPECT_EQ(lit_pixels(forward), c.expected);
  // Reversing the line gives the same pixels only once both ends are on the screen: the first
  // end point is clipped first.
  Screen reverse;
  reverse.draw_line(c.x2, c.y2, c.x1, c.y1, 7);
  if (c.x1 >= 0 && c.x1 < 320 && c.y1 >= 0 && c.y1 < 200 && c.x2 >= 0 && c.x2 < 320 && c.y2 >= 0 &&
      c.y2 < 200) {
    EXPECT_EQ(lit_pixels(reverse), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenLine,
    ::testing::Values(
        // The minor coordinate steps at a quarter of a step.
        LineCase{"ShallowQuarterStep", 0, 0, 3, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        LineCase{"SteepQuarterStep", 0, 0, 1, 3, {{0, 0}, {1, 1}, {1, 2}, {1, 3}}},
        LineCase{"LongShallow", 0, 0, 8, 1,
                 [] {
                   Points p = row_span(2, 8, 1);
                   p.insert({0, 0});
                   p.insert({1, 0});
                   return p;
                 }()},
        LineCase{"UpwardShallow", 0, 3, 3, 2, {{0, 3}, {1, 2}, {2, 2}, {3, 2}}},
        LineCase{"Diagonal", 5, 9, 8, 6, {{5, 9}, {6, 8}, {7, 7}, {8, 6}}},
        LineCase{"OnePixel", 5, 5, 5, 5, {{5, 5}}},
        LineCase{"Vertical", 3, 7, 3, 4, {{3, 4}, {3, 5}, {3, 6}, {3, 7}}},
        LineCase{"RealEndsRoundHalvesToEven",
                 0.5f,
                 0.4f,
                 3.5f,
                 1.0f,
                 {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        // Clipping moves the end point along the line: (-1,0)-(2,1) starts at (0,0), where
        // the unclipped line would pass through (0,1).
        LineCase{"ClipLeftMovesTheEnd", -1, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        // The remainder's share is rounded with halves away from zero, in both directions.
        LineCase{"ClipHalfRoundsAwayUp", -1, 0, 1, 1, {{0, 1}, {1, 1}}},
        LineCase{"ClipHalfRoundsAwayDown", -1, 1, 1, 0, {{0, 0}, {1, 0}}},
        // The whole quotient is applied exactly: (-2,0)-(1,7) enters at (0,5).
        LineCase{"ClipQuotientAndRemainder", -2, 0, 1, 7, {{0, 5}, {1, 6}, {1, 7}}},
        LineCase{"ClipTop", 2, -4, 6, 4, {{4, 0}, {5, 1}, {5, 2}, {6, 3}, {6, 4}}},
        LineCase{"ClipBottomRight",
                 315,
                 195,
                 325,
                 205,
                 {{315, 195}, {316, 196}, {317, 197}, {318, 198}, {319, 199}}},
        LineCase{"AcrossTheWholeScreen", -10, 100, 330, 100, row_span(0, 319, 100)},
        LineCase{"BothLeftDropped", -5, 10, -1, 50, {}},
        LineCase{"BothRightDropped", 330, 0, 400, 199, {}},
        LineCase{"BothAboveDropped", 0, -3, 319, -1, {}},
        LineCase{"BothBelowDropped", 10, 200, 20, 250, {}},
        // Beyond no single side, but passing outside the corner: dropped after the first move.
        LineCase{"MissesTheCorner", -10, 5, 5, -10, {}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(ScreenLineColour, ALineOverwritesInItsColour) {
  Screen screen;
  screen.fill_box(0, 0, 10, 10, 3);
  screen.draw_line(0, 5, 10, 5, 9);
  EXPECT_EQ(screen.read_pixel(4, 5), 9);
  EXPECT_EQ(screen.read_pixel(4, 4), 3);
}

}  // namespace
}  // namespace framberg
