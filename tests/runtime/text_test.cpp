/*
 * Checks printing on a grid of 25 rows and 40 columns of 8 by 8 pixel cells. Each test moves the
 * cursor or sets the colour through Text, prints, and then looks at three results: the pixels on
 * the screen, the record the host received, and the new cursor position. The fixture opens the
 * screen first, which puts the cursor at row 1, column 1 with text colour 15. Text and Screen
 * share the text colour, and stopped calls must leave cursor and colour alone.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/font_cp437.h"
#include "runtime/screen.h"
#include "runtime/stop.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using Rows = std::array<std::uint8_t, 8>;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { t.services.open_screen(); }

  int pixel(int x, int y) {
    // Reads the stored pixels directly, row after row, so x and y must lie on the screen.
    return screen.pixels()[static_cast<std::size_t>(y) * kScreenWidth + x];
  }
  // The cell's pixels read back as glyph rows: a set bit for the text colour, 0 for colour 0,
  // and a failure for any other colour.
  Rows cell_rows(int row, int column, int ink) {
    Rows rows{};
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Rows and columns count from 1: cell 3,5 starts at x = 32, y = 16.
        const int colour = pixel(8 * (column - 1) + x, 8 * (row - 1) + y);
        EXPECT_TRUE(colour == ink || colour == 0) << "cell " << row << "," << column;
        if (colour == ink) {
          // The highest bit is the leftmost pixel, so 0x30 in a row lights x = 2 and x = 3.
          rows[y] |= static_cast<std::uint8_t>(0x80U >> x);
        }
      }
    }
    return rows;
  }
  // Needs at least one reported print, as back() on an empty list is undefined.
  const PrintRecord& last_print() { return t.host.prints().back(); }

  // Must stay above the two references, which are bound to its services in order of declaration.
  test::TestServices t;
  Text& text = t.services.text;
  Screen& screen = t.services.screen;
};

TEST_F(TextTest, DrawsTheGlyphOfAInTheTextColour) {
  text.set_text_colour(44);
  text.print_text("A", false);
  EXPECT_EQ(cell_rows(1, 1, 44), (Rows{0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}));
  EXPECT_EQ(text.row(), 1);
  EXPECT_EQ(text.column(), 2);
}

TEST_F(TextTest, BoxDrawingCodesDrawTheirLines) {
  const std::array<std::pair<unsigned char, Rows>, 6> boxes{{
      {179, {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18}},
      {191, {0x00, 0x00, 0x00, 0x00, 0xF8, 0x18, 0x18, 0x18}},
      {192, {0x18, 0x18, 0x18, 0x18, 0x1F, 0x00, 0x00, 0x00}},
      {196, {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}},
      {217, {0x18, 0x18, 0x18, 0x18, 0xF8, 0x00, 0x00, 0x00}},
      {218, {0x00, 0x00, 0x00, 0x00, 0x1F, 0x18, 0x18, 0x18}},
  }};
  std::string line;
  for (const auto& [code, rows] : boxes) {
    // These codes are above 127 and turn negative where char is signed, so printing has to look
    // the glyphs up by their unsigned value.
    line += static_cast<char>(code);
  }
  text.locate_text(5, 10);
  text.print_text(line, false);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // The six characters take columns 10 to 15 of row 5, one cell each.
    EXPECT_EQ(cell_rows(5, 10 + static_cast<int>(i), 15), boxes[i].second)
        << "code " << int{boxes[i].first};
  }
}

TEST_F(TextTest, FontTableHoldsTheStandardDesign) {
  EXPECT_EQ(FontTable[' '], Rows{});
  EXPECT_EQ(FontTable[1], (Rows{0x7E, 0x81, 0xA5, 0x81, 0xBD, 0x99, 0x81, 0x7E}));
  EXPECT_EQ(FontTable['0'], (Rows{0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00}));
  EXPECT_EQ(FontTable[219], (Rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(TextTest, PrintedCellHidesThePictureUnderIt) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      screen.at(x, y) = 53;
    }
  }
  text.locate_text(3, 5);
  // The space counts as much as the letter: its empty glyph must paint all 64 pixels in colour 0.
  text.print_text("A ", false);
  EXPECT_EQ(cell_rows(3, 5, 15), FontTable['A']);
  EXPECT_EQ(cell_rows(3, 6, 15), Rows{});
  // Pixels around the two cells keep the picture.
  EXPECT_EQ(pixel(31, 16), 53);
  EXPECT_EQ(pixel(48, 16), 53);
  EXPECT_EQ(pixel(32, 15), 53);
  EXPECT_EQ(pixel(32, 24), 53);
}

TEST_F(TextTest, NumbersFillOneCellPerCharacter) {
  text.print_text(40.0f, false);
  // A positive number is printed with a space on each side, so 40 takes four cells and leaves the
  // cursor in column 5.
  EXPECT_EQ(last_print().text, " 40 ");
  EXPECT_EQ(text.column(), 5);
  text.print_text(0.5f, false);
  EXPECT_EQ(last_print().text, " .5 ");
  EXPECT_EQ(text.column(), 9);
  // The first number's digits start in column 2; the second starts in column 5, which puts its
  // point in column 6.
  EXPECT_EQ(cell_rows(1, 2, 15), FontTable['4']);
  EXPECT_EQ(cell_rows(1, 6, 15), FontTable['.']);
}

TEST_F(TextTest, TextLongerThanTheRowsRestStartsOnTheNextRow) {
  text.locate_text(4, 37);
  text.print_text(123.0f, false);  // " 123 ": five cells, four left
  EXPECT_EQ(last_print().row, 5);
  EXPECT_EQ(last_print().column, 1);
  EXPECT_EQ(cell_rows(5, 2, 15), FontTable['1']);
  // The text moves as a whole. Had it been split at the edge, the 1 would stand in this cell.
  EXPECT_EQ(cell_rows(4, 38, 15), Rows{});
  EXPECT_EQ(text.row(), 5);
  EXPECT_EQ(text.column(), 6);
}

TEST_F(TextTest, TextThatFitsExactlyEndsAtColumnOneOfTheNextRow) {
  text.locate_text(4, 37);
  text.print_text("WXYZ", false);
  EXPECT_EQ(last_print().row, 4);
  EXPECT_EQ(last_print().column, 37);
  EXPECT_EQ(cell_rows(4, 40, 15), FontTable['Z']);
  // The cursor leaves a full row at once rather than waiting in column 40 for the next print.
  EXPECT_EQ(text.row(), 5);
  EXPECT_EQ(text.column(), 1);
}

TEST_F(TextTest, TextLongerThanARowFromColumnOneRunsOn) {
  text.locate_text(2, 1);
  // With 42 characters no row is long enough, so the text starts where it is and wraps after
  // column 40.
  text.print_text(std::string(40, '-') + "AB", false);
  EXPECT_EQ(last_print().row, 2);
  EXPECT_EQ(last_print().column, 1);
  EXPECT_EQ(cell_rows(3, 1, 15), FontTable['A']);
  EXPECT_EQ(text.row(), 3);
  EXPECT_EQ(text.column(), 3);
}

TEST_F(TextTest, LineEndMovesToColumnOneOfTheNextRow) {
  text.locate_text(7, 12);
  text.print_text("HILL", true);
  EXPECT_EQ(text.row(), 8);
  EXPECT_EQ(text.column(), 1);
  text.print_text("", true);
  EXPECT_EQ(text.row(), 9);
  EXPECT_EQ(last_print().text, "");
}

TEST_F(TextTest, ReportsEachPrintWithPositionColourAndText) {
  // Entry 16 is black in the default palette, yet the print is reported like any other.
  text.set_text_colour(16);
  text.locate_text(25, 2);
  text.print_text("hidden", false);
  ASSERT_EQ(t.host.prints().size(), 1U);
  EXPECT_EQ(last_print().row, 25);
  EXPECT_EQ(last_print().column, 2);
  EXPECT_EQ(last_print().colour, 16);
  EXPECT_EQ(last_print().text, "hidden");
}

TEST_F(TextTest, CursorStaysOnTheLastRowInsteadOfScrolling) {
  text.locate_text(25, 39);
  // Three characters do not fit in the two cells left, and below row 25 there is no row to move
  // to, so the text goes back to column 1 of the same row.
  text.print_text("abc", true);  // wraps: starts at row 25, column 1
  EXPECT_EQ(last_print().row, 25);
  EXPECT_EQ(last_print().column, 1);
  EXPECT_EQ(text.row(), 25);
  EXPECT_EQ(text.column(), 1);
  // Forty characters fill row 25; the other five run on from its column 1 and leave the cursor in
  // column 6.
  text.print_text(std::string(45, 'x'), false);
  EXPECT_EQ(text.row(), 25);
  EXPECT_EQ(text.column(), 6);
  // Row 24 would hold the old text if the screen had scrolled.
  EXPECT_EQ(cell_rows(24, 1, 15), Rows{});
}

TEST_F(TextTest, ClearScreenBlanksPixelsAndHomesTheCursor) {
  text.set_text_colour(99);
  text.locate_text(10, 10);
  text.print_text("text", false);
  screen.at(0, 0) = 7;
  text.clear_screen();
  for (const std::uint8_t colour : screen.pixels()) {
    ASSERT_EQ(colour, 0);
  }
  EXPECT_EQ(text.row(), 1);
  EXPECT_EQ(text.column(), 1);
  // Clearing keeps the text colour, unlike opening the screen, which sets it back to 15.
  EXPECT_EQ(text.colour(), 99);
}

TEST_F(TextTest, ArgumentsRoundHalfToEven) {
  text.set_text_colour(2.5f);
  EXPECT_EQ(text.colour(), 2);
  // The screen keeps the same value, which its drawing calls use for colour -1.
  EXPECT_EQ(screen.text_colour(), 2);
  text.set_text_colour(255.4f);
  EXPECT_EQ(text.colour(), 255);
  text.set_text_colour(-0.5f);
  EXPECT_EQ(text.colour(), 0);
  text.locate_text(24.5f, 1.5f);
  EXPECT_EQ(text.row(), 24);
  EXPECT_EQ(text.column(), 2);
  // Both values exceed the last row and column but round to 25 and 40, so they are accepted.
  text.locate_text(25.4f, 40.5f);
  EXPECT_EQ(text.row(), 25);
  EXPECT_EQ(text.column(), 40);
}

TEST_F(TextTest, ArgumentsOutsideTheirRangeAreIllegal) {
  auto expect_illegal = [](auto call) {
    try {
      call();
      ADD_FAILURE() << "no stop";
    } catch (const GameStop& stop) {
      EXPECT_STREQ(stop.what(), "Illegal function call");
    }
  };
  const float nan = std::nanf("");
  // Rounding comes before the range check: 255.5 becomes 256 and -0.6 becomes -1. The text colour
  // cannot be -1, although the drawing calls accept that value.
  for (const float colour : {-1.0f, 256.0f, 255.5f, -0.6f, nan, 1e30f}) {
    expect_illegal([&] { text.set_text_colour(colour); });
  }
  // Row 0.5 rounds to 0 and row 25.5 to 26, so both fall just outside 1 to 25.
  for (const auto& [row, column] : {std::pair{0.0f, 1.0f},
                                    {26.0f, 1.0f},
                                    {1.0f, 0.0f},
                                    {1.0f, 41.0f},
                                    {0.5f, 1.0f},
                                    {25.5f, 1.0f},
                                    {nan, 1.0f}}) {
    expect_illegal([&] { text.locate_text(row, column); });
  }
  // A refused call changes nothing.
  EXPECT_EQ(text.colour(), 15);
  EXPECT_EQ(text.row(), 1);
  EXPECT_EQ(text.column(), 1);
}

TEST_F(TextTest, OpenScreenRestoresTheCursorAndColour) {
  text.set_text_colour(3);
  text.locate_text(9, 9);
  t.services.open_screen();
  EXPECT_EQ(text.row(), 1);
  EXPECT_EQ(text.column(), 1);
  EXPECT_EQ(text.colour(), 15);
}

TEST_F(TextTest, StopMessageStartsALineOfItsOwnInWhite) {
  text.set_text_colour(0);
  text.locate_text(3, 5);
  show_stop_message(text, "File not found");
  EXPECT_EQ(last_print().row, 4);
  EXPECT_EQ(last_print().column, 1);
  // The text colour was 0, so the message would be invisible on a blank screen if it kept that
  // colour.
  EXPECT_EQ(last_print().colour, 15);
  EXPECT_EQ(last_print().text, "File not found");
  // The message ends its line, which leaves the cursor in column 1 for the next one.
  EXPECT_EQ(text.row(), 5);
  // At column 1 the line is already its own; on the last row there is no row below.
  show_stop_message(text, "Disk full");
  EXPECT_EQ(last_print().row, 5);
  text.locate_text(25, 10);
  show_stop_message(text, "Out of memory");
  EXPECT_EQ(last_print().row, 25);
  EXPECT_EQ(last_print().column, 1);
}

}  // namespace
}  // namespace framberg
