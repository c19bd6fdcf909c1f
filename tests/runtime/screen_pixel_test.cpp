/*
 * Checks single pixels, boxes and saved rectangles on a 320 by 200 screen. The fixture gives each
 * test its own blank screen; a test draws in a colour not used before, then reads single pixels or
 * counts that colour over the whole screen, so that stray pixels show up as well as missing ones.
 * Points and boxes beyond the edges are ignored or clipped, while bad colours, unusable
 * coordinates and saved images that do not fit stop with "Illegal function call".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/screen.h"
#include "runtime/stop.h"
#include "support/screen_checks.h"
#include "support/stop_message.h"

namespace framberg {
namespace {

using namespace test;

class ScreenPixels : public ::testing::Test {
 protected:
  Screen screen;
};

TEST_F(ScreenPixels, PlotAndReadRoundHalvesToEven) {
  screen.plot_pixel(2.5f, 3.5f, 7);  // (2, 4)
  EXPECT_EQ(screen.read_pixel(2, 4), 7);
  screen.plot_pixel(-0.5f, 0, 8);  // (0, 0)
  EXPECT_EQ(screen.read_pixel(0, 0), 8);
  screen.plot_pixel(10, 10, 44.5f);  // colour 44
  EXPECT_EQ(screen.read_pixel(10.4f, 9.6f), 44);
}

TEST_F(ScreenPixels, OffScreenPointsAreIgnoredAndReadAsMinusOne) {
  // 319.5 belongs here because it rounds to the even 320, one column past the last.
  const float points[][2] = {{-1, 0}, {320, 5}, {0, 200}, {-100000, 100000}, {319.5f, 0}};
  for (const auto& p : points) {
    screen.plot_pixel(p[0], p[1], 9);
    EXPECT_EQ(screen.read_pixel(p[0], p[1]), -1) << p[0] << "," << p[1];
  }
  EXPECT_EQ(count_colour(screen, 9), 0);
  // The far corner reads 0 and not -1, which fixes the last visible column and row.
  EXPECT_EQ(screen.read_pixel(319, 199), 0);
}

TEST_F(ScreenPixels, FarAwayPointsAreOffScreenButFarAwayLinesAreRefused) {
  EXPECT_EQ(screen.read_pixel(1e30f, 0), -1);
  screen.plot_pixel(-1e30f, 5, 9);
  screen.fill_box(-1e30f, -1e30f, 1e30f, 1.0f, 9);  // limited to rows 0 and 1
  // The far-away plot adds nothing to the count: two full rows of 320 make 640.
  EXPECT_EQ(count_colour(screen, 9), 2 * kScreenWidth);
  // Lines and ellipses need the arithmetic of their far ends.
  EXPECT_EQ(stop_message([&] { screen.draw_line(0, 0, 1e30f, 5, 9); }), "Illegal function call");
  EXPECT_EQ(stop_message([&] { screen.draw_ellipse(10, 10, 1e30f, 9); }), "Illegal function call");
  // Not-a-number is refused even by plot_pixel, which merely ignores points that are far away.
  EXPECT_EQ(stop_message([&] { screen.plot_pixel(std::nanf(""), 0, 9); }), "Illegal function call");
}

TEST_F(ScreenPixels, ColourMinusOneIsTheTextColour) {
  screen.set_text_colour_value(40);
  screen.plot_pixel(1, 1, -1);
  screen.fill_box(5, 5, 6, 6, -1);
  EXPECT_EQ(screen.read_pixel(1, 1), 40);
  EXPECT_EQ(screen.read_pixel(6, 6), 40);
}

TEST_F(ScreenPixels, ColourOutsideTheIndicesIsRefused) {
  // The range is tested after rounding: 255.5 becomes 256 and -1.6 becomes -2, both refused. -1
  // itself is legal and means the text colour.
  for (float colour : {256.0f, -2.0f, 255.5f, -1.6f}) {
    EXPECT_EQ(stop_message([&] { screen.plot_pixel(0, 0, colour); }), "Illegal function call");
    EXPECT_EQ(stop_message([&] { screen.draw_line(0, 0, 5, 5, colour); }), "Illegal function call");
  }
  // Colour 0 still covers the whole screen, so no refused call drew anything before it stopped.
  EXPECT_EQ(count_colour(screen, 0), kScreenWidth * kScreenHeight);
}

TEST_F(ScreenPixels, FillBoxTakesCornersInAnyOrderAndClips) {
  screen.fill_box(12, 8, 10, 6, 3);
  for (int y = 5; y <= 9; ++y) {
    for (int x = 9; x <= 13; ++x) {
      const bool inside = x >= 10 && x <= 12 && y >= 6 && y <= 8;
      EXPECT_EQ(screen.read_pixel(x, y), inside ? 3 : 0) << x << "," << y;
    }
  }
  screen.fill_box(-50, 190, 5, 400, 4);
  // Clipping leaves columns 0 to 5 and rows 190 to 199.
  EXPECT_EQ(count_colour(screen, 4), 6 * 10);
  screen.fill_box(-20, -20, -1, 50, 5);  // wholly left of the screen
  screen.fill_box(0, 200, 319, 300, 5);  // wholly below
  EXPECT_EQ(count_colour(screen, 5), 0);
}

TEST_F(ScreenPixels, DrawBoxIsTheOutlineOfTheRectangle) {
  screen.draw_box(20, 15, 10, 10, 6);
  // The box is 11 wide and 6 high. The two rows take 11 pixels each, and the columns add only the
  // 4 rows between them, as the corners are already counted: 30 in all.
  EXPECT_EQ(count_colour(screen, 6), 2 * 11 + 2 * 4);
  for (int x = 10; x <= 20; ++x) {
    EXPECT_EQ(screen.read_pixel(x, 10), 6);
    EXPECT_EQ(screen.read_pixel(x, 15), 6);
  }
  for (int y = 10; y <= 15; ++y) {
    EXPECT_EQ(screen.read_pixel(10, y), 6);
    EXPECT_EQ(screen.read_pixel(20, y), 6);
  }
  EXPECT_EQ(screen.read_pixel(15, 12), 0);
}

TEST_F(ScreenPixels, DrawBoxPartlyOffScreenKeepsTheVisibleSides) {
  screen.draw_box(-5, 190, 4, 205, 6);
  // Only the column x = 4 from row 190 down and the row y = 190 from x = 0 to 4 show.
  EXPECT_EQ(count_colour(screen, 6), 10 + 4);
  EXPECT_EQ(screen.read_pixel(0, 190), 6);
  EXPECT_EQ(screen.read_pixel(4, 199), 6);
}

TEST_F(ScreenPixels, SaveAndRestoreCopyTheRectangleExactly) {
  for (int y = 0; y < 20; ++y) {
    // The values reach 19 + 190 = 209, within the colour range, and differ from each other inside
    // the saved 3 by 4 block, so a swapped or shifted copy would be noticed.
    for (int x = 0; x < 20; ++x) screen.plot_pixel(x, y, static_cast<float>(x + 10 * y));
  }
  SavedImage image = SavedImage::for_box(3, 4);
  screen.save_rect(6, 5, 4, 2, image);  // corners in any order: x 4..6, y 2..5
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 4);
  screen.fill_box(0, 0, 319, 199, 9);
  // Rows 196 to 199 are the last four, so the image only just fits.
  screen.restore_rect(100, 196, image);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(screen.read_pixel(100 + x, 196 + y), (4 + x) + 10 * (2 + y));
    }
  }
  EXPECT_EQ(screen.read_pixel(99, 196), 9);
  EXPECT_EQ(screen.read_pixel(103, 196), 9);
  EXPECT_EQ(screen.read_pixel(100, 195), 9);
  // The copied values start at 4 + 20 = 24, so none of the twelve pixels counts as 9.
  EXPECT_EQ(count_colour(screen, 9), kScreenWidth * kScreenHeight - 12);
}

TEST_F(ScreenPixels, SaveRectRefusesASmallBufferOrPixelsOffTheScreen) {
  // The first call needs 4 by 3 = 12 pixels, and this buffer is made for 9.
  SavedImage small = SavedImage::for_box(3, 3);
  EXPECT_EQ(stop_message([&] { screen.save_rect(0, 0, 3, 2, small); }), "Illegal function call");
  SavedImage big(1000);
  EXPECT_EQ(stop_message([&] { screen.save_rect(-1, 0, 3, 2, big); }), "Illegal function call");
  EXPECT_EQ(stop_message([&] { screen.save_rect(317, 197, 320, 199, big); }),
            "Illegal function call");
  // A smaller rectangle may use a larger buffer; the image then takes the size of what was saved.
  screen.save_rect(319, 199, 319, 199, small);
  EXPECT_EQ(small.width, 1);
}

TEST_F(ScreenPixels, RestoreRectRefusesARectangleThatWouldNotFit) {
  SavedImage image = SavedImage::for_box(12, 12);
  screen.save_rect(0, 0, 11, 11, image);
  // A 12 by 12 image at column 309 would end at 320 and at row 189 would end at 200, each one too
  // far.
  const float corners[][2] = {{309, 0}, {0, 189}, {-1, 0}, {0, -1}};
  for (const auto& at : corners) {
    EXPECT_EQ(stop_message([&] { screen.restore_rect(at[0], at[1], image); }),
              "Illegal function call")
        << at[0] << "," << at[1];
  }
  screen.restore_rect(308, 188, image);  // just fits
  const SavedImage never_saved(144);
  EXPECT_EQ(stop_message([&] { screen.restore_rect(0, 0, never_saved); }), "Illegal function call");
}

}  // namespace
}  // namespace framberg
