/*
 * Checks the painted hill pixel by pixel, and the track colours chosen for each hill number. The
 * fixture paints the sky, then the scenery of hill 1, then the profile, and the tests read the
 * finished picture. Expected positions come from two helpers that work out the hill line and the
 * top of the track from their geometry; tables of literal rows check the same places, so an error
 * shared by helper and drawing would still show. The palette tests draw the scenery alone and look
 * at entries 140 to 148.
 */
#include "scene/hill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/default_palette.h"
#include "runtime/screen.h"
#include "scene/scene.h"
#include "support/test_services.h"

namespace framberg {
namespace {

constexpr int kSky = 53;
constexpr int kHillLine = 30;
constexpr int kSnow = 15;

// The hill line's row in column x, from each circle's own geometry scaled by 213/256: the big
// arc up to x = 281, the small one from x = 282.
int hill_line_row(int x) {
  if (x <= 281) {
    // The big circle has its centre at (0, 525) and radius 500. At x = 0 the height is (213 * 500
    // + 128) / 256 = 416, which gives row 109; the 128 makes the division round to nearest.
    const int v = static_cast<int>(std::lround(std::sqrt(500.0 * 500.0 - x * x)));
    return 525 - (213 * v + 128) / 256;
  }
  // The small arc is the lower half of a circle around (293, 141) with radius 50. At x = 293 the
  // depth is 42, the lowest point of the line, row 183.
  const int v = static_cast<int>(std::lround(std::sqrt(50.0 * 50.0 - (x - 293) * (x - 293))));
  return 141 + (213 * v + 128) / 256;
}

// The top row of the track in column x (0..50), in double precision.
int track_top_row(int x) {
  double s = 0;
  double d = 0;
  for (int i = 0; i <= x; ++i) {
    // The track drops 1.1 rows in the first column and 0.015 less in each one after, so it
    // flattens to the right. At x = 50 the sum is 56.1 - 19.125 = 36.975, which gives row 97.
    s += d + 1.1;
    d -= 0.015;
  }
  return static_cast<int>(std::lround(60 + s));
}

class HillSceneryTest : public ::testing::Test {
 protected:
  // Each test starts from this same picture, drawn in this order.
  void SetUp() override {
    paint_sky(screen());
    draw_hill_scenery(screen(), 1);
    draw_hill_profile(screen());
  }
  Screen& screen() { return t.services.screen; }
  int pixel(int x, int y) { return screen().read_pixel(x, y); }

  test::TestServices t;
};

TEST_F(HillSceneryTest, HillLineHasOnePixelInEveryColumnAtItsRow) {
  for (int x = 0; x < kScreenWidth; ++x) {
    std::vector<int> rows;
    for (int y = 0; y < kScreenHeight; ++y) {
      if (pixel(x, y) == kHillLine) rows.push_back(y);
    }
    // Comparing the whole list catches a gap, a second pixel and a wrong row in one check.
    EXPECT_EQ(rows, std::vector<int>{hill_line_row(x)}) << "x = " << x;
  }
}

TEST_F(HillSceneryTest, HillLineRowsAtTheStatedColumns) {
  struct Case {
    int first_x;
    int last_x;
    int row;
  };
  const Case cases[] = {{0, 22, 109},    {23, 38, 110},   {39, 59, 111},   {90, 90, 116},
                        {150, 150, 128}, {200, 200, 144}, {240, 240, 160}, {270, 270, 175},
                        {280, 281, 181}, {282, 285, 182}, {286, 300, 183}, {301, 305, 182},
                        {318, 319, 177}};
  for (const Case& c : cases) {
    for (int x = c.first_x; x <= c.last_x; ++x) {
      EXPECT_EQ(pixel(x, c.row), kHillLine) << "x = " << x;
    }
  }
}

// The four-connected snow fill stops at the line everywhere, even where the two arcs only touch
// corner to corner; beyond the in-run everything above the line is still sky.
TEST_F(HillSceneryTest, SnowFillsExactlyBelowTheLineAndTheSkyStaysAbove) {
  // Here the arcs meet only at a corner, (281, 181) to (282, 182). A fill that also spread
  // diagonally would slip from the snow at (281, 182) to the sky at (282, 181).
  EXPECT_EQ(pixel(281, 181), kHillLine);
  EXPECT_EQ(pixel(282, 182), kHillLine);
  EXPECT_EQ(pixel(282, 181), kSky);
  EXPECT_EQ(pixel(281, 182), kSnow);
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = hill_line_row(x) + 1; y < kScreenHeight; ++y) {
      ASSERT_EQ(pixel(x, y), kSnow) << x << "," << y;
    }
    if (x <= 50) continue;  // the in-run's columns: InrunColumnsFromTopToBottom
    for (int y = 0; y < hill_line_row(x); ++y) ASSERT_EQ(pixel(x, y), kSky) << x << "," << y;
  }
}

TEST_F(HillSceneryTest, TrackTopRowsAsTabled) {
  const int tops[][2] = {{0, 61},  {4, 65},  {5, 66},  {10, 71}, {17, 78}, {18, 78},
                         {20, 80}, {30, 87}, {40, 93}, {46, 95}, {49, 97}, {50, 97}};
  for (const auto& [x, top] : tops) {
    // Tests the helper against the table before the picture. Columns 17 and 18 share row 78
    // because their sums, 77.505 and 78.335, round to the same row.
    EXPECT_EQ(track_top_row(x), top) << "x = " << x;
    EXPECT_EQ(pixel(x, top - 1), kSky) << "x = " << x;
    EXPECT_EQ(pixel(x, top), 140) << "x = " << x;
  }
}

// Every column of the in-run from top to bottom: sky, the ten-row band, the tower or pillar
// grey (or sky) down to the hill line, the line, snow.
TEST_F(HillSceneryTest, InrunColumnsFromTopToBottom) {
  for (int x = 0; x <= 50; ++x) {
    const int top = track_top_row(x);
    const int line = hill_line_row(x);
    int grey = kSky;
    // The tower's six greys, 21 to 26, are two columns wide each; the pillar's are one column
    // each, from x = 30 to 35.
    if (x <= 11) grey = 21 + x / 2;
    if (x >= 30 && x <= 35) grey = 21 + (x - 30);
    for (int y = 0; y < kScreenHeight; ++y) {
      int expected = kSnow;
      // The order of these cases matters: the band hides the grey, and the grey stops above the
      // hill line.
      if (y < top) {
        expected = kSky;
      } else if (y < top + 10) {
        // The band changes colour every two rows, from 140 at the top to 148 in rows 8 and 9,
        // using even entries only.
        expected = 140 + 2 * ((y - top) / 2);
      } else if (y < line) {
        expected = grey;
      } else if (y == line) {
        expected = kHillLine;
      }
      ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
    }
  }
  // The band's last row in column 50 is 106, above the line's 111, so the track never covers the
  // hill line at its lower end.
  EXPECT_LT(track_top_row(50) + 9, hill_line_row(50));
}

TEST_F(HillSceneryTest, ColumnZero) {
  // Each entry is first row, last row and colour. The band ends at row 70 and the tower's grey
  // fills the 38 rows down to the line.
  const int bands[][3] = {{0, 60, kSky}, {61, 62, 140},         {63, 64, 142},
                          {65, 66, 144}, {67, 68, 146},         {69, 70, 148},
                          {71, 108, 21}, {109, 109, kHillLine}, {110, 199, kSnow}};
  for (const auto& [first, last, colour] : bands) {
    for (int y = first; y <= last; ++y) EXPECT_EQ(pixel(0, y), colour) << "y = " << y;
  }
}

TEST_F(HillSceneryTest, Colour140OnlyInTheTracksTopTwoRows) {
  int count = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixel(x, y) != 140) continue;
      ++count;
      ASSERT_LE(x, 50);
      ASSERT_TRUE(y == track_top_row(x) || y == track_top_row(x) + 1) << x << "," << y;
    }
  }
  // The loop rejects pixels in wrong places; the count of 102 also makes sure that none is lacking
  // in the 51 columns.
  EXPECT_EQ(count, 2 * 51);
  // The track's top in column 4 is row 65, so this point lies in the second of the two rows.
  EXPECT_EQ(pixel(4, 66), 140);  // the sensing point at the jumper's start
}

PaletteEntry entry(const Screen& screen, int index) {
  return screen.palette()[static_cast<std::size_t>(index)];
}

// Every hill of the cup, each with its scheme's lightest (entry 140) and darkest (148) colour;
// the odd entries between keep their default colours.
TEST(InrunColours, EachHillGetsItsScheme) {
  struct Case {
    float hill;
    PaletteEntry top;
    PaletteEntry bottom;
  };
  // Six schemes serve the fifteen hills, so several hills share one; hills 1, 6 and 13 are all
  // wood.
  constexpr PaletteEntry kWood[] = {{53, 26, 0}, {13, 6, 0}};
  constexpr PaletteEntry kTeal[] = {{0, 37, 40}, {0, 13, 16}};
  constexpr PaletteEntry kRed[] = {{53, 15, 15}, {13, 5, 5}};
  constexpr PaletteEntry kGrey[] = {{37, 37, 37}, {13, 13, 13}};
  constexpr PaletteEntry kSteel[] = {{13, 26, 53}, {3, 6, 13}};
  constexpr PaletteEntry kBlue[] = {{0, 0, 63}, {0, 0, 23}};
  const Case cases[] = {
      {1, kWood[0], kWood[1]},    {2, kRed[0], kRed[1]},    {3, kTeal[0], kTeal[1]},
      {4, kSteel[0], kSteel[1]},  {5, kGrey[0], kGrey[1]},  {6, kWood[0], kWood[1]},
      {7, kBlue[0], kBlue[1]},    {8, kRed[0], kRed[1]},    {9, kTeal[0], kTeal[1]},
      {10, kSteel[0], kSteel[1]}, {11, kGrey[0], kGrey[1]}, {12, kBlue[0], kBlue[1]},
      {13, kWood[0], kWood[1]},   {14, kRed[0], kRed[1]},   {15, kSteel[0], kSteel[1]}};
  for (const Case& c : cases) {
    // New services for each hill start from the default palette, so colours left by the hill
    // before cannot make a check pass.
    test::TestServices t;
    Screen& screen = t.services.screen;
    draw_hill_scenery(screen, c.hill);
    EXPECT_EQ(entry(screen, 140), c.top) << "hill " << c.hill;
    EXPECT_EQ(entry(screen, 148), c.bottom) << "hill " << c.hill;
    for (int odd = 141; odd <= 147; odd += 2) {
      EXPECT_EQ(entry(screen, odd), default_palette()[static_cast<std::size_t>(odd)]);
    }
  }
}

TEST(InrunColours, WoodBrownsOfHillOneInAllFiveEntries) {
  test::TestServices t;
  draw_hill_scenery(t.services.screen, 1);
  // Red falls by 10 from entry to entry and green by 5, giving even steps between the two ends.
  const PaletteEntry expected[] = {{53, 26, 0}, {43, 21, 0}, {33, 16, 0}, {23, 11, 0}, {13, 6, 0}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(entry(t.services.screen, 140 + 2 * k), expected[k]) << "entry " << 140 + 2 * k;
  }
}

TEST(InrunColours, HillOutsideTheCupLeavesTheEntriesAsTheyWere) {
  // Numbers just outside 1 to 15 are tried, and 1.5, which must not be rounded to a neighbouring
  // hill.
  for (const float hill : {0.0f, 16.0f, -1.0f, 1.5f}) {
    test::TestServices t;
    Screen& screen = t.services.screen;
    // Hill 7 sets its blue entries first, so both a return to the defaults and another hill's
    // scheme would be seen as a change.
    draw_hill_scenery(screen, 7);
    const Palette before = screen.palette();
    draw_hill_scenery(screen, hill);
    EXPECT_EQ(screen.palette(), before) << "hill " << hill;
    EXPECT_EQ(screen.read_pixel(0, 61), 140) << "the track is drawn all the same";
  }
}

}  // namespace
}  // namespace framberg
