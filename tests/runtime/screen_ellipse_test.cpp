/*
 * Compares the pixels that draw_ellipse lights with lists written out by hand or with parts cut
 * from a full circle. ellipse_pixels draws on a new screen for each call, so shapes cannot mix.
 * Angles run anticlockwise from the rightmost point, and an arc goes from its start angle to the
 * full turn. The last tests cover drawing across the screen edge and refused arguments.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <ostream>
#include <string>
#include <utility>

#include "runtime/screen.h"
#include "runtime/stop.h"
#include "support/screen_checks.h"
#include "support/stop_message.h"

namespace framberg {
namespace {

using namespace test;

Points ellipse_pixels(float cx, float cy, float radius, EllipseOptions options = {}) {
  Screen screen;
  screen.draw_ellipse(cx, cy, radius, 9, options);
  return lit_pixels(screen);
}

struct EllipseCase {
  std::string name;
  float radius;
  EllipseOptions options;
  Points expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EllipseCase. Failures then show the case name instead of raw bytes.
void PrintTo(const EllipseCase& c, std::ostream* out) { *out << c.name; }

class ScreenEllipse : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(ScreenEllipse, SetsExactlyThesePixelsAroundTen) {
  const EllipseCase& c = GetParam();
  EXPECT_EQ(ellipse_pixels(10, 10, c.radius, c.options), c.expected);
}

// The expected points are absolute, around the centre (10, 10). A radius of 2 spans columns and
// rows 8 to 12; aspect 0.5 shrinks the rows to 9 to 11, and aspect 2 does the same to the columns.
// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenEllipse,
    ::testing::Values(
        EllipseCase{"RadiusZero", 0, {}, {{10, 10}}},
        EllipseCase{"RadiusOneLeavesTheCentre", 1, {}, {{9, 10}, {11, 10}, {10, 9}, {10, 11}}},
        EllipseCase{"RadiusTwo",
                    2,
                    {},
                    {{8, 9},
                     {8, 10},
                     {8, 11},
                     {12, 9},
                     {12, 10},
                     {12, 11},
                     {9, 8},
                     {10, 8},
                     {11, 8},
                     {9, 12},
                     {10, 12},
                     {11, 12}}},
        EllipseCase{"RadiusRoundsHalfToEven", 2.5f, {}, ellipse_pixels(10, 10, 2)},
        // Aspect 0.5 halves the height, aspect 2 halves the width.
        EllipseCase{"WideAspect",
                    2,
                    {.start_angle = {}, .aspect = 0.5f},
                    {{8, 9},
                     {9, 9},
                     {10, 9},
                     {11, 9},
                     {12, 9},
                     {8, 11},
                     {9, 11},
                     {10, 11},
                     {11, 11},
                     {12, 11},
                     {8, 10},
                     {12, 10}}},
        EllipseCase{"TallAspect",
                    2,
                    {.start_angle = {}, .aspect = 2.0f},
                    {{9, 8},
                     {9, 9},
                     {9, 10},
                     {9, 11},
                     {9, 12},
                     {11, 8},
                     {11, 9},
                     {11, 10},
                     {11, 11},
                     {11, 12},
                     {10, 8},
                     {10, 12}}},
        // A flat ellipse with aspect 0 is one row.
        EllipseCase{"AspectZero",
                    2,
                    {.start_angle = {}, .aspect = 0.0f},
                    {{8, 10}, {9, 10}, {10, 10}, {11, 10}, {12, 10}}}),
    [](const ::testing::TestParamInfo<EllipseCase>& info) { return info.param.name; });

// Also shows that an empty aspect draws the same shape as passing no options.
TEST(ScreenArc, StartAtZeroIsTheWholeCircle) {
  EXPECT_EQ(ellipse_pixels(50, 50, 10, {.start_angle = 0.0f, .aspect = {}}),
            ellipse_pixels(50, 50, 10));
}

TEST(ScreenArc, StartAtPiIsTheLowerHalfOnScreen) {
  Points lower;
  for (const auto& p : ellipse_pixels(50, 50, 10)) {
    // Rows grow downwards, so the way from pi to 2 pi passes through the bottom. Row 50 itself
    // belongs to the arc, as it holds both the start (40, 50) and the end (60, 50).
    if (p.second >= 50) lower.insert(p);
  }
  EXPECT_EQ(ellipse_pixels(50, 50, 10,
                           {.start_angle = static_cast<float>(std::numbers::pi), .aspect = {}}),
            lower);
}

TEST(ScreenArc, StartAtHalfPiLeavesOutTheUpperRightQuarter) {
  // Anticlockwise on the screen from the top round to angle 2 pi at the right.
  Points arc;
  for (const auto& p : ellipse_pixels(50, 50, 10)) {
    // Drops the pixels that are both right of and above the centre; column 50 and row 50 stay,
    // since the arc starts and ends on them.
    if (p.first <= 50 || p.second >= 50) arc.insert(p);
  }
  const float quarter = static_cast<float>(std::numbers::pi / 2);
  EXPECT_EQ(ellipse_pixels(50, 50, 10, {.start_angle = quarter, .aspect = {}}), arc);
  // Only the size of the angle counts.
  EXPECT_EQ(ellipse_pixels(50, 50, 10, {.start_angle = -quarter, .aspect = {}}), arc);
}

TEST(ScreenArc, PositionsCountInRoundedEighths) {
  // Radius 4: R7 = 4 x 0.70710677 rounded = 3, so the start at angle 1 (second eighth) is
  // 2 x 3 - 4 cos 1 = 3.84, rounded 4. The two pixels of positions 1 to 3 stay off.
  Points arc = ellipse_pixels(10, 10, 4);
  // Ends the test here if the full circle has changed, since the two erased points are taken from
  // its shape.
  ASSERT_EQ(arc.size(), 20u);
  // The rightmost point (14, 10) stays lit, because the arc ends there.
  arc.erase({14, 9});
  arc.erase({13, 8});
  EXPECT_EQ(ellipse_pixels(10, 10, 4, {.start_angle = 1.0f, .aspect = {}}), arc);
}

// Start and end fall together, which must leave one pixel and not wrap round to a whole circle.
TEST(ScreenArc, StartAtAFullTurnLeavesTheRightmostPoint) {
  const float full_turn = static_cast<float>(2 * std::numbers::pi);
  EXPECT_EQ(ellipse_pixels(50, 50, 10, {.start_angle = full_turn, .aspect = {}}),
            (Points{{60, 50}}));
}

// Of the twelve pixels of radius 2, the eight with a negative coordinate are left out. They must
// neither stop the drawing nor turn up at another edge.
TEST(ScreenEllipseClip, PointsOffTheScreenAreSkipped) {
  const Points pixels = ellipse_pixels(0, 0, 2);
  EXPECT_EQ(pixels, (Points{{2, 0}, {2, 1}, {0, 2}, {1, 2}}));
}

TEST(ScreenEllipseErrors, RefusesNegativeRadiiAnglesBeyondAFullTurnAndNegativeAspects) {
  Screen screen;
  EXPECT_EQ(stop_message([&] { screen.draw_ellipse(10, 10, -1, 9); }), "Illegal function call");
  // A full turn is about 6.2832, so 6.3 is just too large in either direction.
  for (float angle : {6.3f, -6.3f}) {
    EXPECT_EQ(stop_message(
                  [&] { screen.draw_ellipse(10, 10, 5, 9, {.start_angle = angle, .aspect = {}}); }),
              "Illegal function call");
  }
  EXPECT_EQ(
      stop_message([&] { screen.draw_ellipse(10, 10, 5, 9, {.start_angle = {}, .aspect = -1}); }),
      "Illegal function call");
  EXPECT_EQ(stop_message([&] { screen.draw_ellipse(10, 10, 5, 300); }), "Illegal function call");
  // All the refused calls used this one screen, so arguments must be checked before the first
  // pixel is set.
  EXPECT_TRUE(lit_pixels(screen).empty());
  // A radius that rounds to 0 is a single point, not an error.
  screen.draw_ellipse(10, 10, -0.4f, 9);
  EXPECT_EQ(lit_pixels(screen), (Points{{10, 10}}));
}

}  // namespace
}  // namespace framberg
