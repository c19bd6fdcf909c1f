/*
 * Checks the colour palette of a screen: its default entries, writes given as one packed number,
 * and what survives a clear or a reset. The tests of the defaults read default_palette() directly,
 * while the others write through a fresh Screen and compare its palette() with literal entries or
 * with the defaults. Red, green and blue each run from 0 to 63, and a refused write must leave the
 * palette as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/default_palette.h"
#include "runtime/palette_rgb.h"
#include "runtime/screen.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

struct PaletteCase {
  int index;
  PaletteEntry colour;
};

TEST(ScreenPalette, DefaultEntriesTheGameReliesOn) {
  const PaletteCase cases[] = {
      {0, {0, 0, 0}},     {2, {0, 42, 0}},    {5, {42, 0, 42}},   {6, {42, 21, 0}},
      {15, {63, 63, 63}}, {16, {0, 0, 0}},    {24, {28, 28, 28}}, {30, {56, 56, 56}},
      {31, {63, 63, 63}}, {32, {0, 0, 63}},   {36, {63, 0, 63}},  {40, {63, 0, 0}},
      {42, {63, 31, 0}},  {44, {63, 63, 0}},  {48, {0, 63, 0}},   {53, {0, 47, 63}},
      {56, {31, 31, 63}}, {80, {45, 45, 63}}, {104, {0, 0, 28}},  {114, {28, 14, 0}},
      {119, {7, 28, 0}},  {176, {0, 0, 16}},  {186, {16, 8, 0}},  {247, {11, 12, 16}},
      {248, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(default_palette()[c.index], c.colour) << "entry " << c.index;
  }
}

TEST(ScreenPalette, GreysRiseAndEveryRingStepHasAFullComponent) {
  const Palette& palette = default_palette();
  for (int i = 16; i < 32; ++i) {
    EXPECT_EQ(palette[i].red, palette[i].green);
    EXPECT_EQ(palette[i].green, palette[i].blue);
    // Entry 15 is white at 63, brighter than entry 16, so the rise can only be checked from entry
    // 17 on.
    if (i > 16) {
      EXPECT_GT(palette[i].red, palette[i - 1].red);
    }
  }
  // Nine rings of 24 hues: high intensity reaches 63, medium 28, low 16.
  const int peaks[] = {63, 63, 63, 28, 28, 28, 16, 16, 16};
  for (int ring = 0; ring < 9; ++ring) {
    for (int hue = 0; hue < 24; ++hue) {
      // The rings fill entries 32 to 247: the last, ring 8 and hue 23, is 32 + 192 + 23 = 247.
      const PaletteEntry e = palette[32 + 24 * ring + hue];
      const int peak = std::max({e.red, e.green, e.blue});
      EXPECT_EQ(peak, peaks[ring]) << "ring " << ring << " hue " << hue;
    }
  }
}

TEST(ScreenPalette, SetPaletteUnpacksRedGreenBlue) {
  Screen screen;
  screen.set_palette(200, 1 + 256 * 2 + 65536 * 63);
  EXPECT_EQ(screen.palette()[200], (PaletteEntry{1, 2, 63}));
  screen.set_palette(140.5f, 63 + 256 * 63);  // index rounds to 140
  EXPECT_EQ(screen.palette()[140], (PaletteEntry{63, 63, 0}));
  // Had 140.5 been rounded up, this neighbour would have changed instead.
  EXPECT_EQ(screen.palette()[141], default_palette()[141]);
}

TEST(ScreenPalette, ClearKeepsThePaletteResetRestoresIt) {
  Screen screen;
  screen.set_palette(53, 0);
  screen.plot_pixel(1, 1, 9);
  screen.clear();
  EXPECT_EQ(screen.palette()[53], (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(screen.read_pixel(1, 1), 0);
  screen.plot_pixel(1, 1, 9);
  screen.reset();
  EXPECT_EQ(screen.palette(), default_palette());
  EXPECT_EQ(screen.read_pixel(1, 1), 0);
}

TEST(ScreenPalette, RefusesBadEntriesAndIntensities) {
  Screen screen;
  // Index 256 and -1 lie just outside the entries. 64 * 256 is a green of 64, 64 * 65536 a blue of
  // 64, and 0x3F3F3F + 1 carries red from 63 to 64 while green and blue stay at 63.
  const float bad[][2] = {{256, 0},           {-1, 0}, {0, 64},          {0, 64 * 256},
                          {0, 64 * 65536.0f}, {0, -1}, {0, 0x3F3F3F + 1}};
  for (const auto& args : bad) {
    try {
      screen.set_palette(args[0], args[1]);
      ADD_FAILURE() << "accepted " << args[0] << ", " << args[1];
    } catch (const GameStop& stop) {
      EXPECT_STREQ(stop.what(), "Illegal function call");
    }
  }
  EXPECT_EQ(screen.palette(), default_palette());
}

TEST(SetPaletteRgb, PacksRedGreenAndBlue) {
  Screen screen;
  set_palette_rgb(screen, 200, 1, 2, 63);
  EXPECT_EQ(screen.palette()[200], (PaletteEntry{1, 2, 63}));
}

}  // namespace
}  // namespace framberg
