/*
 * Draws the trophy on a new screen for each test and checks the picture pixel by pixel. The
 * fixture's constructor does the drawing, so the test bodies only read, and colour 0 counts as
 * untouched background. The expected points are absolute screen positions, so moving or
 * recolouring the trophy means changing them here too.
 */
#include "cup/trophy.h"

#include <gtest/gtest.h>

#include "runtime/screen.h"

namespace framberg {
namespace {

class Trophy : public ::testing::Test {
 protected:
  Trophy() { draw_trophy(screen); }
  int at(int x, int y) const { return screen.read_pixel(x, y); }
  Screen screen;
};

TEST_F(Trophy, StaysInsideItsBoxAndTouchesEverySide) {
  bool left = false, right = false, top = false, bottom = false;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (at(x, y) == 0) continue;
      ASSERT_TRUE(x >= 98 && x <= 222 && y >= 69 && y <= 154) << x << "," << y;
      // Each side needs at least one coloured pixel on it, so a drawing too small for the box
      // fails just as one that spills over does.
      left |= x == 98;
      right |= x == 222;
      top |= y == 69;
      bottom |= y == 154;
    }
  }
  EXPECT_TRUE(left && right && top && bottom);
}

TEST_F(Trophy, TheBarsKeepTheirCutCorners) {
  // The right-hand points mirror the left ones about x = 160: 98 pairs with 222, and 99 with 221.
  for (const auto& [x, y] :
       {std::pair{98, 81}, {98, 82}, {99, 82}, {222, 81}, {222, 82}, {221, 82}}) {
    EXPECT_EQ(at(x, y), 0) << x << "," << y;
  }
  EXPECT_EQ(at(98, 80), 6);
  EXPECT_EQ(at(222, 80), 6);
  EXPECT_EQ(at(100, 80), 43);
  EXPECT_EQ(at(220, 80), 43);
}

TEST_F(Trophy, TheStemsMiddleRunsThroughTheTopOfTheBase) {
  for (int x = 155; x <= 165; ++x) {
    for (int y = 125; y <= 150; ++y) ASSERT_EQ(at(x, y), 43) << x << "," << y;
    EXPECT_EQ(at(x, 151), 43);
    EXPECT_EQ(at(x, 153), 42);
    EXPECT_EQ(at(x, 154), 6);
  }
  EXPECT_EQ(at(154, 149), 42);
  EXPECT_EQ(at(166, 149), 42);
  EXPECT_EQ(at(154, 150), 42);
  EXPECT_EQ(at(153, 140), 6);
  EXPECT_EQ(at(139, 150), 42);
  EXPECT_EQ(at(140, 151), 43);
}

TEST_F(Trophy, TheFillStaysInTheBowl) {
  EXPECT_EQ(at(160, 100), 43);
  EXPECT_EQ(at(160, 75), 43);
  EXPECT_EQ(at(160, 69), 6);
  EXPECT_EQ(at(160, 70), 42);
  EXPECT_EQ(at(160, 124), 43);
  // Outside the bowl, between its sides and the handles and beside the stem, the screen stays
  // as it was.
  EXPECT_EQ(at(110, 95), 0);
  EXPECT_EQ(at(210, 95), 0);
  EXPECT_EQ(at(140, 135), 0);
  EXPECT_EQ(at(180, 135), 0);
}

}  // namespace
}  // namespace framberg
