/*
 * Draws the wind indicator on a painted sky and checks its parts: the arrow, the frame around it
 * and the strength figure beneath. Expected arrows come from a table of line segments that are
 * walked into sets of pixels and compared with every arrow-coloured pixel found near the
 * indicator. The strength is checked twice, through the host's record of printed text and through
 * the font's pixels on the screen.
 */
#include "scene/wind_indicator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <utility>

#include "runtime/font_cp437.h"
#include "scene/scene.h"
#include "support/test_services.h"

namespace framberg {
namespace {

// The arrows as the segments stand in the table of directions; all of them are straight or
// diagonal, so their pixels can be walked one step at a time.
struct Arrow {
  int tip_x;
  int tip_y;
  // Each row holds x1, y1, x2, y2 with both ends included. The strokes of an arrow share its tip.
  int segments[3][4];
};

// The index is the direction value. Rows grow downwards on the screen, so entry 3, with its tip at
// (295,10) above the shaft's other end, points up.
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
    // The differences of comparisons yield -1, 0 or 1. From (300,10) to (290,20) the step is
    // (-1,1), which covers eleven pixels.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    // The walk ends only on hitting the end point exactly, so a segment that is neither straight
    // nor diagonal would never finish.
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
    t.services.open_screen();
    paint_sky(t.services.screen);
  }
  int pixel(int x, int y) { return t.services.screen.read_pixel(x, y); }
  test::TestServices t;
};

TEST_F(WindIndicatorTest, ArrowOfEachDirection) {
  for (int direction = 0; direction < 8; ++direction) {
    // Repainting the sky removes the previous direction's arrow, which would otherwise be counted
    // with the next.
    t.services.screen.fill_box(0, 0, 319, 199, 53);
    draw_wind_indicator(t.services, {.direction = static_cast<float>(direction), .strength = 1});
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
  draw_wind_indicator(t.services, {.direction = 2, .strength = 3});
  for (int x = 287; x <= 303; ++x) {
    EXPECT_EQ(pixel(x, 7), 0);
    EXPECT_EQ(pixel(x, 23), 0);
  }
  for (int y = 7; y <= 23; ++y) {
    EXPECT_EQ(pixel(287, y), 0);
    EXPECT_EQ(pixel(303, y), 0);
  }
  // One pixel outside the corner and one inside it are still sky, so the frame is an outline and
  // not a filled box.
  EXPECT_EQ(pixel(286, 7), 53);
  EXPECT_EQ(pixel(288, 8), 53);

  ASSERT_FALSE(t.host.prints().empty());
  const PrintRecord& print = t.host.prints().back();
  EXPECT_EQ(print.row, 4);
  EXPECT_EQ(print.column, 36);
  EXPECT_EQ(print.colour, 15);
  EXPECT_EQ(print.text, " 3 ");
  // The digit's cell: column 37 of text row 4.
  const Glyph& three = FontTable['3'];
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool lit = (three[static_cast<std::size_t>(r)] >> (7 - c)) & 1;
      // Text positions count from 1 and cells are 8 pixels wide, so column 37 of row 4 starts at
      // (288,24).
      EXPECT_EQ(pixel(288 + c, 24 + r), lit ? 15 : 0) << "cell pixel " << c << "," << r;
    }
  }
  EXPECT_EQ(t.services.text.colour(), 15);
  EXPECT_EQ(t.services.text.row(), 5);
  EXPECT_EQ(t.services.text.column(), 1);
}

TEST_F(WindIndicatorTest, StrengthZeroStillShowsTheArrowAndTheFigure) {
  draw_wind_indicator(t.services, {.direction = 0, .strength = 0});
  EXPECT_EQ(pixel(290, 20), 4);
  EXPECT_EQ(t.host.prints().back().text, " 0 ");
}

}  // namespace
}  // namespace framberg
