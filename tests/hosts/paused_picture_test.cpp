// What a paused window shows: the game's picture dimmed with a notice over it, while the game's own
// screen stays as the game left it.
#include "hosts/common/paused_picture.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "runtime/screen.h"

namespace framberg {
namespace {

TEST(PausedPictureTest, ThePictureIsDimmedAndSaysSoAndTheGamesScreenIsLeftAlone) {
  Screen screen;
  screen.fill_box(0, 0, 319, 199, 15);
  screen.set_palette(15, 60 + 256 * 50 + 65536 * 40);
  const Screen before = screen;

  const Screen paused = paused_picture(screen);
  EXPECT_EQ(screen.pixels(), before.pixels());
  EXPECT_EQ(screen.palette(), before.palette());
  EXPECT_EQ(screen.text_colour(), before.text_colour());

  // Away from the notice the pixels are the game's, in a darker colour.
  EXPECT_EQ(paused.read_pixel(5, 5), 15);
  const PaletteEntry dimmed = paused.palette()[15];
  EXPECT_EQ(dimmed, (PaletteEntry{24, 20, 16}));
  // The notice's row: a black strip with bright letters in a colour the picture did not use.
  int bright = 0;
  int black = 0;
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int y = 96; y < 104; ++y) {
      const int colour = paused.read_pixel(static_cast<float>(x), static_cast<float>(y));
      if (colour == 0) ++black;
      if (colour != 0 && colour != 15) {
        EXPECT_EQ(paused.palette()[static_cast<std::size_t>(colour)], (PaletteEntry{63, 63, 63}));
        ++bright;
      }
    }
  }
  EXPECT_GT(bright, 100);
  EXPECT_GT(black, bright);
}

}  // namespace
}  // namespace framberg
