#include "scene/hill.h"

#include <cmath>

#include "runtime/palette_rgb.h"
#include "runtime/screen.h"
#include "scene/colour_roles.h"

namespace framberg {
namespace {

void draw_pillar(Screen& screen) {
  float colour = 21;
  for (int i = 0; i <= 5; ++i) {
    screen.draw_line(30 + i, 95 + i, 30 + i, 120 + i, colour);
    colour += 1;
  }
}

// Twelve columns, each grey two columns wide.
void draw_tower(Screen& screen) {
  float colour = 21;
  for (int i = 0; i <= 10; i += 2) {
    screen.draw_line(i, 61 + i, i, 120 + i, colour);
    screen.draw_line(i + 1, 62 + i, i + 1, 121 + i, colour);
    colour += 1;
  }
}

const InrunScheme* find_inrun_scheme(float hill_number) {
  if (hill_number < 1 || hill_number > 15 || hill_number != std::floor(hill_number)) {
    return nullptr;
  }
  const unsigned bit = 1u << static_cast<int>(hill_number);
  for (const InrunScheme& scheme : InrunColourTable) {
    if (scheme.hills & bit) return &scheme;
  }
  return nullptr;
}

void set_track_colours(Screen& screen, float hill_number) {
  const InrunScheme* scheme = find_inrun_scheme(hill_number);
  if (scheme == nullptr) return;
  for (int k = 4; k >= 0; --k) {
    const PaletteEntry& rgb = scheme->entries[static_cast<std::size_t>(k)];
    set_palette_rgb(screen, 140 + 2 * k, rgb.red, rgb.green, rgb.blue);
  }
}

// A band of ten rows per column, two rows per shade, falling 1.1 pixels per column at first
// and flattening towards the takeoff edge at x = 50.
void draw_track(Screen& screen) {
  float s = 0;
  float d = 0;
  for (int x = 0; x <= 50; ++x) {
    s = static_cast<float>(static_cast<long double>(s) + (static_cast<long double>(d) + 1.1f));
    d = static_cast<float>(static_cast<long double>(d) - 0.015f);
    for (int j = 0; j <= 9; ++j) {
      const auto y = static_cast<float>(static_cast<long double>(s) + 60 + j);
      screen.plot_pixel(x, y, 140 + 2 * (j / 2));
    }
  }
}

}  // namespace

void draw_hill_scenery(Screen& screen, float hill_number) {
  draw_pillar(screen);
  draw_tower(screen);
  set_track_colours(screen, hill_number);
  draw_track(screen);
}

void draw_hill_profile(Screen& screen) {
  // 0.975 is just small enough for the two arcs to touch corner to corner, which keeps the
  // four-connected snow fill below the line.
  screen.draw_ellipse(0, 525, 500, kHillLineColour, {.start_angle = 0.975f, .aspect = {}});
  screen.draw_ellipse(293, 141, 50, kHillLineColour, {.start_angle = 4.5f, .aspect = {}});
  screen.flood_fill(310, 190, kSnowColour, kHillLineColour);
}

}  // namespace framberg
