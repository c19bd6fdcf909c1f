#include "shell/title.h"

#include <cmath>

#include "game/rounding.h"
#include "runtime/key_wait.h"
#include "runtime/palette_rgb.h"
#include "runtime/services.h"
#include "shell/title_letters.h"

namespace framberg {
namespace {

constexpr float kCentreX = 155;
constexpr float kCentreY = 95;
constexpr int kLargestRadius = 200;
constexpr float kFirstColour = 200;
constexpr float kColourStep = 0.25f;
constexpr float kBlueDivisor = 3.3f;

constexpr int kTitleColour = 14;
constexpr int kBoldColour = 44;
// The title's cells cover x = 88..231, y = 160..167; the scan covers x = 90..230, which leaves
// out only parts of the blank first and last cells.
constexpr int kBoldLeft = 90;
constexpr int kBoldTop = 160;
constexpr int kBoldLastColumn = 140;
constexpr int kBoldLastRow = 7;

float gradient_blue(int radius) {
  return static_cast<float>(
      std::floor(static_cast<long double>(kLargestRadius - radius) / kBlueDivisor));
}

// Every glyph pixel turns 44 together with the pixel below it; scanning downwards, a recoloured
// pixel no longer reads 14, so only odd vertical runs grow by one pixel.
void thicken_title_text(Screen& screen) {
  for (int y = 0; y <= kBoldLastRow; ++y) {
    for (int x = 0; x <= kBoldLastColumn; ++x) {
      const float px = static_cast<float>(kBoldLeft + x);
      const float py = static_cast<float>(kBoldTop + y);
      if (screen.read_pixel(px, py) == kTitleColour) {
        screen.draw_line(px, py, px, py + 1, kBoldColour);
      }
    }
  }
}

}  // namespace

void draw_title_gradient(Screen& screen) {
  float c = kFirstColour;
  for (int r = kLargestRadius; r >= 0; --r) {
    const float colour = std::nearbyint(c);
    set_palette_rgb(screen, colour, 0, 0, gradient_blue(r));
    screen.draw_ellipse(kCentreX, kCentreY, static_cast<float>(r), colour,
                        {.start_angle = {}, .aspect = 0.5f});
    // Bounded by its own colour: the inside of the new ellipse takes it, whatever lay there.
    screen.flood_fill(kCentreX, kCentreY, colour, -1);
    c = shifted(c, kColourStep);
  }
}

void draw_title(Services& services) {
  Screen& screen = services.screen;
  Text& text = services.text;
  draw_title_gradient(screen);
  draw_title_letters(screen);
  text.locate_text(21, 12);
  text.set_text_colour(kTitleColour);
  text.print_text(" FRAMBERG LEAPERS ", true);
  thicken_title_text(screen);
}

void show_title(Services& services) {
  draw_title(services);
  wait_for_space(services.keys);
}

}  // namespace framberg
