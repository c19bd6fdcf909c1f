#include "scene/scene.h"

#include "game/cup_state.h"
#include "game/jump_state.h"
#include "game/rounding.h"
#include "game/saved_images.h"
#include "game/wind_state.h"
#include "runtime/services.h"
#include "scene/colour_roles.h"
#include "scene/hill.h"
#include "scene/jumper_figure.h"
#include "scene/tree.h"
#include "scene/wind_indicator.h"

namespace framberg {
namespace {

// Each frame reaches to y = 200, one row below the screen, so its bottom side never shows.
void draw_status_bar(Screen& screen) {
  screen.draw_box(0, 187, 319, 200, 15);
  screen.draw_box(1, 188, 318, 200, 30);
  screen.draw_box(2, 189, 317, 200, 7);
  screen.draw_box(3, 190, 316, 200, 8);
  screen.fill_box(4, 191, 315, 200, 0);
}

// Gives the first 251 columns of text row 1 back to the sky once their text is copied.
void wipe_copied_text(Screen& screen) { screen.fill_box(0, 0, 250, 7, kSkyColour); }

void copy_name_and_jump_number(Screen& screen, Text& text, const CupState& cup) {
  text.locate_text(1, 1);
  text.print_text(cup.jumper_name, true);
  gradient_copy(screen, 10);
  wipe_copied_text(screen);

  text.locate_text(1, 1);
  text.print_text("JUMP:", false);
  text.print_text(shifted(cup.rounds_on_hill, 1), true);
  gradient_copy(screen, 245);
  wipe_copied_text(screen);
}

}  // namespace

void paint_sky(Screen& screen) { screen.flood_fill(0, 0, kSkyColour, kSkyColour); }

void gradient_copy(Screen& screen, float offset) {
  float c = 39;
  for (int r = 0; r <= 10; ++r) {
    c = shifted(c, 0.75L);
    for (int x = -1; x <= 250; ++x) {
      if (screen.read_pixel(x, r) == kHiddenTextColour) {
        screen.plot_pixel(shifted(offset, x), 192 + r, c);
      }
    }
  }
}

void compose_scene(Services& services, const CupState& cup, const WindState& wind, JumpState& jump,
                   SceneImages& images) {
  Screen& screen = services.screen;

  services.text.clear_screen();
  paint_sky(screen);
  prepare_tree_images(screen, images);
  draw_wind_indicator(services, wind);

  draw_hill_scenery(screen, cup.hill_number);
  draw_hill_profile(screen);

  jump.offset_x = 0;
  jump.offset_y = 0;
  // Text in this colour is black on black: it only shows once copied into the bar.
  services.text.set_text_colour(kHiddenTextColour);

  draw_status_bar(screen);
  copy_name_and_jump_number(screen, services.text, cup);
  draw_start_figure(screen, jump.offset_x, jump.offset_y, cup.jumper_suit_colour, cup.bib_colour);

  plant_trees(screen, images);
  // Last of all, so each backdrop holds the finished scene in its box.
  save_tree_backdrops(screen, images);
}

}  // namespace framberg
