/*
 * Looks the wind's direction up in a table of line segments, draws that arrow and its frame, then
 * prints the strength, leaving the text colour at 15.
 */
#include "scene/wind_indicator.h"

#include "game/rounding.h"
#include "runtime/services.h"

namespace framberg {

void draw_wind_indicator(Services& services, const WindState& wind) {
  for (const ArrowSegment& segment : ArrowGlyphTable[table_index(wind.direction)]) {
    services.screen.draw_line(segment.x1, segment.y1, segment.x2, segment.y2, 4);
  }
  services.screen.draw_box(287, 7, 303, 23, 0);
  services.text.locate_text(4, 36);
  services.text.set_text_colour(15);
  services.text.print_text(wind.strength, true);
}

}  // namespace framberg
