/*
 * Paints the ski jumper straight onto the screen out of small boxes, lines and single pixels. The
 * crouch is the one pose that can be moved: the fixed crouch and the start figure share a helper
 * that adds offsets to its coordinates, while flight and landing use fixed ones. Strokes overlap,
 * so the later one decides which colour shows.
 */
#include "scene/jumper_figure.h"

#include "game/rounding.h"
#include "runtime/screen.h"
#include "scene/colour_roles.h"

namespace framberg {
namespace {

// The crouch pose moved by (dx, dy + lower): each coordinate is one sum, rounded once.
void draw_crouch_moved(Screen& screen, float dx, float dy, int lower, float suit, float bib) {
  screen.fill_box(shifted(dx, 9), shifted(dy, lower + 48), shifted(dx, 10), shifted(dy, lower + 50),
                  bib);
  screen.fill_box(shifted(dx, 8), shifted(dy, lower + 51), shifted(dx, 9), shifted(dy, lower + 54),
                  suit);
  screen.draw_line(shifted(dx, 5), shifted(dy, lower + 55), shifted(dx, 14),
                   shifted(dy, lower + 55), kSkiColour);
  screen.plot_pixel(shifted(dx, 15), shifted(dy, lower + 54), kSkiColour);
  screen.draw_ellipse(shifted(dx, 11), shifted(dy, lower + 46), 1, suit);
  screen.plot_pixel(shifted(dx, 11), shifted(dy, lower + 46), suit);
  screen.plot_pixel(shifted(dx, 12), shifted(dy, lower + 47), suit);
  screen.draw_line(shifted(dx, 9), shifted(dy, lower + 48), shifted(dx, 11),
                   shifted(dy, lower + 49), suit);
}

}  // namespace

void draw_jumper_crouch(Screen& screen, float suit_colour, float bib_colour) {
  draw_crouch_moved(screen, 0, 0, 0, suit_colour, bib_colour);
}

void draw_jumper_flight(Screen& screen, float suit_colour, float bib_colour) {
  // Two rows tall, so the outline alone leaves no interior to fill.
  screen.draw_box(8, 53, 11, 54, suit_colour);
  screen.fill_box(12, 52, 14, 53, bib_colour);
  screen.draw_line(5, 55, 14, 55, kSkiColour);
  screen.plot_pixel(15, 54, kSkiColour);
  screen.draw_ellipse(16, 52, 1, suit_colour);
  screen.plot_pixel(16, 52, suit_colour);
  screen.plot_pixel(17, 53, suit_colour);
  // Runs along row 52 over the top row of the bib box, so it must come after that box; only row 53
  // of the bib stays visible.
  screen.draw_line(15, 52, 12, 52, suit_colour);
}

void draw_jumper_landing(Screen& screen, float suit_colour, float bib_colour) {
  // The bib box reaches below the skis; legs and skis cover all of it but its top row.
  screen.fill_box(8, 58, 9, 50, bib_colour);
  screen.fill_box(8, 51, 9, 54, suit_colour);
  screen.draw_line(5, 55, 14, 55, kSkiColour);
  screen.plot_pixel(15, 54, kSkiColour);
  screen.draw_ellipse(9, 46, 1, suit_colour);
  screen.plot_pixel(9, 46, suit_colour);
  screen.plot_pixel(10, 47, suit_colour);
  screen.draw_line(8, 48, 10, 49, suit_colour);
}

void draw_start_figure(Screen& screen, float offset_x, float offset_y, float suit_colour,
                       float bib_colour) {
  // With zero offsets the skis land on row 55 + 10 = 65 and the centre of the head on row 46 + 10
  // = 56.
  draw_crouch_moved(screen, offset_x, offset_y, 10, suit_colour, bib_colour);
}

}  // namespace framberg
