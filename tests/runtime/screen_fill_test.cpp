#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "runtime/screen.h"
#include "runtime/stop.h"
#include "support/screen_checks.h"
#include "support/stop_message.h"

namespace framberg {
namespace {

using namespace test;

constexpr std::array<std::uint8_t, 8> kMenuTile = {235, 245, 32, 245, 235, 225, 215, 205};

class ScreenFill : public ::testing::Test {
 protected:
  Screen screen;
};

TEST_F(ScreenFill, FillsTheInsideOfAClosedOutline) {
  screen.draw_box(10, 10, 20, 15, 4);
  screen.plot_pixel(12, 12, 7);  // other colours inside are painted over
  screen.flood_fill(15, 12, 9, 4);
  EXPECT_EQ(count_colour(screen, 9), 9 * 4);
  EXPECT_EQ(screen.read_pixel(12, 12), 9);
  EXPECT_EQ(screen.read_pixel(9, 12), 0);
  EXPECT_EQ(count_colour(screen, 4), 2 * 11 + 2 * 4);
}

// A maze of walls: from either end the fill has to turn up, down, left and right, through
// runs that reach past the run above them on either side.
class ScreenFillMaze : public ::testing::TestWithParam<std::array<float, 2>> {};

TEST_P(ScreenFillMaze, ReachesEveryCellFromEitherEnd) {
  Screen screen;
  screen.draw_box(0, 0, 40, 30, 4);
  screen.draw_line(10, 0, 10, 25, 4);
  screen.draw_line(20, 5, 20, 30, 4);
  screen.draw_line(30, 0, 30, 25, 4);
  screen.draw_line(25, 15, 30, 15, 4);
  screen.flood_fill(GetParam()[0], GetParam()[1], 9, 4);
  EXPECT_EQ(count_colour(screen, 0), kScreenWidth * kScreenHeight - 41 * 31);
  EXPECT_EQ(count_colour(screen, 9) + count_colour(screen, 4), 41 * 31);
}

INSTANTIATE_TEST_SUITE_P(Starts, ScreenFillMaze,
                         ::testing::Values(std::array<float, 2>{35, 5},
                                           std::array<float, 2>{5, 5}));

TEST_F(ScreenFill, BorderMinusOneStopsOnlyAtTheFillColour) {
  screen.draw_box(10, 10, 20, 20, 9);
  screen.draw_line(11, 15, 19, 15, 4);  // another colour: painted over, not a border
  screen.flood_fill(15, 12, 9, -1);
  for (int y = 11; y <= 19; ++y) {
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(screen.read_pixel(x, y), 9) << x << "," << y;
  }
  EXPECT_EQ(screen.read_pixel(9, 15), 0);
  EXPECT_EQ(screen.read_pixel(21, 15), 0);
}

TEST_F(ScreenFill, StartOffTheScreenOrOnTheBorderDoesNothing) {
  screen.fill_box(0, 0, 319, 199, 4);
  screen.fill_box(100, 100, 110, 110, 0);
  for (const auto& start : {std::array<float, 2>{-1, 5}, {320, 5}, {5, 200}, {50, 50}}) {
    screen.flood_fill(start[0], start[1], 9, 4);
  }
  EXPECT_EQ(count_colour(screen, 9), 0);
}

TEST_F(ScreenFill, TouchingCornersStopTheFill) {
  // A diagonal wall of single pixels: the fill never slips between two corner neighbours.
  for (int i = 0; i < 200; ++i) screen.plot_pixel(60 + i, i, 4);
  screen.flood_fill(0, 199, 9, 4);
  for (int y = 0; y < kScreenHeight; ++y) {
    EXPECT_EQ(screen.read_pixel(59 + y, y), 9);
    EXPECT_EQ(screen.read_pixel(61 + y, y), 0);
  }
  EXPECT_EQ(screen.read_pixel(319, 0), 0);
}

TEST_F(ScreenFill, ARunAlreadyInTheFillColourCarriesTheFillNoFurther) {
  // A band of the fill colour across a box, one row high: the runs beyond it stay untouched.
  screen.draw_box(10, 10, 20, 20, 4);
  screen.draw_line(11, 15, 19, 15, 9);
  screen.flood_fill(15, 12, 9, 4);
  EXPECT_EQ(screen.read_pixel(15, 14), 9);
  EXPECT_EQ(screen.read_pixel(15, 16), 0);
  EXPECT_EQ(screen.read_pixel(11, 19), 0);
}

TEST_F(ScreenFill, ALaterRunAlreadyInTheFillColourAlsoStopsIt) {
  // Row 15 splits in two at x = 20; its right part is already filled and is the only way into
  // the lower right pocket.
  screen.draw_box(10, 10, 30, 20, 4);
  screen.draw_line(20, 15, 20, 19, 4);
  screen.draw_line(21, 15, 29, 15, 9);
  screen.flood_fill(15, 12, 9, 4);
  EXPECT_EQ(screen.read_pixel(15, 19), 9);
  EXPECT_EQ(screen.read_pixel(25, 14), 9);
  EXPECT_EQ(screen.read_pixel(25, 16), 0);
  EXPECT_EQ(screen.read_pixel(29, 19), 0);
}

TEST_F(ScreenFill, ARunPartlyInTheFillColourCarriesItOn) {
  screen.draw_box(10, 10, 20, 20, 4);
  screen.draw_line(11, 15, 18, 15, 9);  // one pixel of the row still has another colour
  screen.flood_fill(15, 12, 9, 4);
  for (int y = 11; y <= 19; ++y) {
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(screen.read_pixel(x, y), 9) << x << "," << y;
  }
}

TEST_F(ScreenFill, FillColourRealsRoundAndBordersOutsideTheIndicesAreRefused) {
  screen.flood_fill(5, 5, 8.5f, 4);  // colour 8
  EXPECT_EQ(count_colour(screen, 8), kScreenWidth * kScreenHeight);
  EXPECT_EQ(stop_message([&] { screen.flood_fill(5, 5, 9, 256); }), "Illegal function call");
  EXPECT_EQ(stop_message([&] { screen.flood_fill(5, 5, -2, 4); }), "Illegal function call");
}

TEST_F(ScreenFill, MenuTilePaintsEveryRowInItsStripeColour) {
  screen.tile_fill(0, 0, kMenuTile, 5);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      ASSERT_EQ(screen.read_pixel(x, y), kMenuTile[y % 8]) << x << "," << y;
    }
  }
}

TEST_F(ScreenFill, TileFillStopsAtItsBorderAndAtRowsAlreadyInTheirColour) {
  // A printed word box in colour 5 is left alone; a row that already shows its stripe colour
  // across the whole screen ends the fill there.
  screen.fill_box(100, 20, 140, 30, 5);
  screen.fill_box(0, 50, 319, 50, kMenuTile[50 % 8]);
  screen.tile_fill(0, 0, kMenuTile, 5);
  EXPECT_EQ(screen.read_pixel(120, 25), 5);
  EXPECT_EQ(screen.read_pixel(0, 49), kMenuTile[49 % 8]);
  EXPECT_EQ(screen.read_pixel(0, 51), 0);
  EXPECT_EQ(screen.read_pixel(319, 199), 0);
}

TEST_F(ScreenFill, TileByteZeroAlwaysCountsAsChanged) {
  // Rows already 0 under a 0 tile byte still carry the fill on.
  const std::array<std::uint8_t, 2> tile = {0, 7};
  screen.draw_box(10, 10, 20, 20, 4);
  screen.tile_fill(15, 12, tile, 4);
  for (int y = 11; y <= 19; ++y) {
    EXPECT_EQ(screen.read_pixel(15, y), tile[y % 2]) << y;
  }
}

TEST_F(ScreenFill, TileFillRefusesEmptyOrLongTilesAndBorderMinusOne) {
  const std::array<std::uint8_t, 65> long_tile{};
  EXPECT_EQ(stop_message([&] { screen.tile_fill(0, 0, {}, 5); }), "Illegal function call");
  EXPECT_EQ(stop_message([&] { screen.tile_fill(0, 0, long_tile, 5); }), "Illegal function call");
  EXPECT_EQ(stop_message([&] { screen.tile_fill(0, 0, kMenuTile, -1); }), "Illegal function call");
  screen.tile_fill(0, 0, std::span(long_tile).first(64), 5);
}

}  // namespace
}  // namespace framberg
