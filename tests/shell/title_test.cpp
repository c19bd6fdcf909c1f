/*
 * Checks the title screen pixel by pixel and by palette entry, then its wait for a key. The
 * palette, text and key tests go through a fixture whose screen is opened before the test body
 * runs, and read the result from its services and its recording host. The letter test works on two
 * bare screens instead, one with the gradient alone and one with the letters over it, so that a
 * difference between them is the letters' doing.
 */
#include "shell/title.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "runtime/default_palette.h"
#include "runtime/font_cp437.h"
#include "runtime/screen.h"
#include "shell/title_letters.h"
#include "support/shell_support.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

// Entry i is the blue of palette index 200 + i, so index 250 ends at 60. The steps are uneven: 3
// and 20 come twice, while 2 and 9 are skipped.
constexpr std::array<int, 51> kFinalBlues{0,  1,  3,  3,  5,  6,  7,  8,  10, 11, 12, 13, 15,
                                          16, 17, 18, 20, 20, 22, 23, 24, 25, 27, 28, 29, 30,
                                          32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 44, 45, 46,
                                          47, 49, 50, 51, 52, 53, 54, 56, 57, 58, 59, 60};

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override { t.services.open_screen(); }
  TestServices t;
};

TEST_F(TitleTest, LeavesTheBluesOfTheGradientInThePalette) {
  draw_title(t.services);
  for (int i = 0; i < 51; ++i) {
    EXPECT_EQ(t.services.screen.palette()[200 + i],
              (PaletteEntry{0, 0, std::uint8_t(kFinalBlues[i])}))
        << 200 + i;
  }
  // The neighbours on both sides of the gradient, and 53, which the letters are filled with, must
  // keep their default colours.
  EXPECT_EQ(t.services.screen.palette()[199], default_palette()[199]);
  EXPECT_EQ(t.services.screen.palette()[251], default_palette()[251]);
  EXPECT_EQ(t.services.screen.palette()[53], default_palette()[53]);
  // The corners lie beyond the largest ellipse; the centre has the brightest blue.
  EXPECT_EQ(t.services.screen.read_pixel(0, 0), 0);
  EXPECT_EQ(t.services.screen.read_pixel(319, 199), 0);
  EXPECT_EQ(t.services.screen.read_pixel(155, 95), 250);
  EXPECT_EQ(t.services.text.colour(), 14);
  write_screen_shot_if_asked(t.services.screen, "title");
}

TEST_F(TitleTest, BoldPassTurnsEveryGlyphPixelAndGrowsOddColumnRuns) {
  draw_title(t.services);
  // Stops the test here on a wrong count, since front() on an empty list is undefined.
  ASSERT_EQ(t.host.prints().size(), 1u);
  const PrintRecord& title = t.host.prints().front();
  EXPECT_EQ(title.text, " FRAMBERG LEAPERS ");
  EXPECT_EQ(title.row, 21);
  EXPECT_EQ(title.column, 12);
  EXPECT_EQ(title.colour, 14);

  // Expected picture of the text from the font: glyph pixels 44, cell background 0, and one
  // more 44 under the last pixel of every vertical run of odd length.
  const Screen& screen = t.services.screen;
  // Column 12 starts at x = (12 - 1) * 8 = 88, and 18 characters of 8 pixels end before 232; row
  // 21 likewise starts at y = 160.
  for (int x = 88; x < 232; ++x) {
    const Glyph& glyph = FontTable[static_cast<unsigned char>(title.text[(x - 88) / 8])];
    // Bit 7 is the leftmost pixel of a cell: x = 88 shifts by 7, x = 95 by 0.
    const auto lit = [&](int row) { return row < 8 && (glyph[row] >> (7 - (x - 88) % 8)) & 1; };
    std::array<int, 8> expected{};
    int run = 0;
    for (int row = 0; row < 8; ++row) {
      if (lit(row)) {
        expected[row] = 44;
        ++run;
      } else {
        // A run on rows 2 to 4 has length 3 and also sets row 5; a run of two adds nothing.
        if (run % 2 == 1) expected[row] = 44;
        run = 0;
      }
    }
    for (int row = 0; row < 8; ++row) {
      ASSERT_EQ(screen.read_pixel(x, 160 + row), expected[row]) << x << "," << 160 + row;
    }
    // The glyphs leave their bottom rows empty, so nothing spills below the cells.
    EXPECT_NE(screen.read_pixel(x, 168), 44);
  }
  // No pixel may keep 14, the colour the text was printed in.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) ASSERT_NE(screen.read_pixel(x, y), 14);
  }
}

TEST_F(TitleTest, LetterFillsStayInsideTheirOutlines) {
  Screen plain;
  draw_title_gradient(plain);
  Screen lettered;
  draw_title_gradient(lettered);
  draw_title_letters(lettered);
  int filled = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int before = plain.read_pixel(x, y);
      const int after = lettered.read_pixel(x, y);
      const bool in_band = x >= 50 && x <= 260 && y >= 50 && y <= 140;
      if (!in_band) {
        ASSERT_EQ(after, before) << x << "," << y;
      } else if (after != before) {
        ASSERT_TRUE(after == 53 || after == 54 || after == 55) << x << "," << y;
        // Adds one for sky colour only, so outline pixels don't count towards the total.
        filled += after == 53;
      }
    }
  }
  // Inside each letter's parts, sky colour; in the F's notch, under the L's arm and between the
  // letters, the gradient as it was.
  for (auto [x, y] : {std::pair{60, 60},
                      {120, 60},
                      {146, 62},
                      {100, 95},
                      {60, 130},
                      {175, 60},
                      {175, 130},
                      {250, 130},
                      {254, 125}}) {
    EXPECT_EQ(lettered.read_pixel(x, y), 53) << x << "," << y;
  }
  for (auto [x, y] :
       {std::pair{110, 80}, {110, 120}, {148, 52}, {220, 80}, {155, 95}, {258, 114}}) {
    EXPECT_EQ(lettered.read_pixel(x, y), plain.read_pixel(x, y)) << x << "," << y;
  }
  // At least 4929 sky pixels, so that sparse or missing fills can't pass on the sample points
  // alone.
  EXPECT_GT(filled, 2 * 28 * 88);
  // A two-colour rim: the inner outline 54 and the outer 55 beside it.
  EXPECT_EQ(lettered.read_pixel(51, 100), 54);
  EXPECT_EQ(lettered.read_pixel(50, 100), 55);
  EXPECT_EQ(lettered.read_pixel(259, 130), 54);
  EXPECT_EQ(lettered.read_pixel(260, 130), 55);
}

TEST_F(TitleTest, WaitsForSpaceAlone) {
  t.host.add_key(ms(1), "a");
  t.host.add_key(ms(2), "\x1b");
  t.host.add_key(ms(3), "\r");
  t.host.add_key(ms(10), " ");
  t.host.add_key(ms(10), "4");
  show_title(t.services);
  // The three earlier keys must not end the wait, and the "4" queued behind the space must still
  // be there to read.
  EXPECT_GE(t.host.now_ns(), ms(10));
  EXPECT_EQ(t.services.keys.poll_key(), "4");
}

}  // namespace
}  // namespace framberg::test
