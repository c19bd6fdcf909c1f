/*
 * Draws the jumper's poses on a sky-coloured screen and compares the result, pixel by pixel, with
 * pictures written as rows of characters. The parameterised tests share one path: the fixture
 * paints the sky, a draw call receives a suit and a bib colour, and expect_picture turns each
 * character into the colour that must be read back. The start figure is checked against the crouch
 * picture moved to another place, so a change to that picture affects both poses.
 */
#include "scene/jumper_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/screen.h"
#include "scene/scene.h"
#include "support/test_services.h"

namespace framberg {
namespace {

// A picture of a screen box: '.' sky, 'S' suit, 'B' bib, 'K' skis.
struct Picture {
  // The screen position of the first character of the first row. The character at row r and column
  // c stands for pixel (left + c, top + r), so the head's top in kCrouch, row 1 and column 7, is
  // (11,45).
  int left;
  int top;
  std::vector<std::string> rows;
};

// Skis and sky have fixed colours, while suit and bib vary with the test. Any character other than
// S, B or K counts as sky, so a mistyped cell silently demands colour 53.
int colour_of(char cell, int suit, int bib) {
  switch (cell) {
    case 'S':
      return suit;
    case 'B':
      return bib;
    case 'K':
      return 24;
    default:
      return 53;
  }
}

// Only pixels covered by the picture are compared; stray drawing outside it goes unnoticed, which
// is why the sky margins matter. Mismatches don't stop the loop, so one run reports every wrong
// pixel.
void expect_picture(const Screen& screen, const Picture& picture, int suit, int bib) {
  for (std::size_t row = 0; row < picture.rows.size(); ++row) {
    const std::string& cells = picture.rows[row];
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const int x = picture.left + static_cast<int>(column);
      const int y = picture.top + static_cast<int>(row);
      EXPECT_EQ(screen.read_pixel(x, y), colour_of(cells[column], suit, bib))
          << "at (" << x << "," << y << ")";
    }
  }
}

// The saved boxes of the three poses; margins of sky where the jump needs them.
const Picture kCrouch = {4,
                         44,
                         {"............",  // 44
                          ".......S....",  // 45 head: a cross around (11,46)
                          "......SSS...",  // 46
                          ".......SS...",  // 47 face pixel at (12,47)
                          ".....SB.....",  // 48 arm over the bib's top left
                          ".....BSS....",  // 49
                          ".....BB.....",  // 50
                          "....SS......",  // 51 legs
                          "....SS......",  // 52
                          "....SS......",  // 53
                          "....SS.....K",  // 54 ski tip
                          ".KKKKKKKKKK."}};

const Picture kFlight = {4,
                         50,
                         {"...............",  // 50
                          "............S..",  // 51
                          "........SSSSSS.",  // 52 arm along the body, head
                          "....SSSSBBB.SS.",  // 53 the bib shows only here
                          "....SSSS...K...",  // 54
                          ".KKKKKKKKKK....",  // 55
                          "..............."}};

const Picture kLanding = {5,
                          45,
                          {"....S......",  // 45
                           "...SSS.....",  // 46
                           "....SS.....",  // 47
                           "...S.......",  // 48
                           "....SS.....",  // 49
                           "...BB......",  // 50 the bib's only row inside the box
                           "...SS......",  // 51
                           "...SS......",  // 52
                           "...SS......",  // 53
                           "...SS.....K",  // 54
                           "KKKKKKKKKK."}};

// Pairs the colours handed to the draw calls, which may have fractions, with the whole colours
// expected on the screen.
struct Colours {
  float suit;
  float bib;
  int suit_drawn;
  int bib_drawn;
};

class JumperFigureTest : public ::testing::TestWithParam<Colours> {
 protected:
  // The sky has to be there before a figure is drawn, because the '.' cells expect 53.
  void SetUp() override { paint_sky(screen()); }
  Screen& screen() { return t.services.screen; }
  test::TestServices t;
};

TEST_P(JumperFigureTest, Crouch) {
  const Colours c = GetParam();
  draw_jumper_crouch(screen(), c.suit, c.bib);
  expect_picture(screen(), kCrouch, c.suit_drawn, c.bib_drawn);
}

TEST_P(JumperFigureTest, Flight) {
  const Colours c = GetParam();
  draw_jumper_flight(screen(), c.suit, c.bib);
  expect_picture(screen(), kFlight, c.suit_drawn, c.bib_drawn);
}

TEST_P(JumperFigureTest, LandingWithTheBibReachingBelowTheSkis) {
  const Colours c = GetParam();
  draw_jumper_landing(screen(), c.suit, c.bib);
  expect_picture(screen(), kLanding, c.suit_drawn, c.bib_drawn);
  // kLanding ends at row 55 with the skis. This second picture goes on from row 56: the bib fills
  // columns 8 and 9 down to row 58, and row 59 is sky again.
  expect_picture(screen(), {7, 56, {".BB.", ".BB.", ".BB.", "...."}}, c.suit_drawn, c.bib_drawn);
}

TEST_P(JumperFigureTest, StartFigureIsTheCrouchTenRowsLower) {
  const Colours c = GetParam();
  draw_start_figure(screen(), 0, 0, c.suit, c.bib);
  expect_picture(screen(), {kCrouch.left, kCrouch.top + 10, kCrouch.rows}, c.suit_drawn,
                 c.bib_drawn);
}

TEST_P(JumperFigureTest, StartFigureFollowsTheOffsets) {
  const Colours c = GetParam();
  draw_start_figure(screen(), 7, 3, c.suit, c.bib);
  // The 13 is the start figure's ten rows plus the vertical offset of 3, so the picture's corner
  // lies at (11,57).
  expect_picture(screen(), {kCrouch.left + 7, kCrouch.top + 13, kCrouch.rows}, c.suit_drawn,
                 c.bib_drawn);
}

// The fractional pair tells the rounding rules apart: cutting off would turn 15.5 into 15, and
// rounding halves up would turn 2.5 into 3.
INSTANTIATE_TEST_SUITE_P(SuitAndBib, JumperFigureTest,
                         ::testing::Values(Colours{4, 44, 4, 44}, Colours{1, 15, 1, 15},
                                           // colours are whole numbers, halves to even
                                           Colours{2.5f, 15.5f, 2, 16}));

// A suit in the sky's colour still overwrites what lies beneath it. The arm therefore takes its
// cells out of the bib, and they count as sky here.
TEST(JumperFigure, SkyColouredSuitLeavesOnlyBibAndSkis) {
  test::TestServices t;
  Screen& screen = t.services.screen;
  paint_sky(screen);
  draw_jumper_crouch(screen, 53, 44);
  int shown = 0;
  for (int y = 44; y <= 55; ++y) {
    for (int x = 4; x <= 15; ++x) {
      const int colour = screen.read_pixel(x, y);
      EXPECT_TRUE(colour == 53 || colour == 44 || colour == 24) << x << "," << y;
      if (colour != 53) ++shown;
    }
  }
  // In kCrouch the bib keeps 1 + 1 + 2 cells in rows 48 to 50; the skis have ten cells in row 55
  // and one for the tip.
  EXPECT_EQ(shown, 4 + 11);  // the bib where the arm leaves it, the skis and their tip
}

}  // namespace
}  // namespace framberg
