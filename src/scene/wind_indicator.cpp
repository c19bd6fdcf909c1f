/*
 * Draws the arrow for the wind's direction, frames it and prints the strength in the text row just
 * below the frame.
 */
#include "scene/wind_indicator.h"

#include "platform/platform.h"
#include "platform/rounding.h"

namespace framberg {

void draw_wind_indicator(Platform& platform, const WindState& wind) {
  // The direction has to give an index from 0 to 7.
  for (const ArrowSegment& segment : ArrowGlyphTable[table_index(wind.direction)]) {
    platform.screen.draw_line(segment.x1, segment.y1, segment.x2, segment.y2, 4);
  }
  platform.screen.draw_box(287, 7, 303, 23, 0);
  platform.text.locate_text(4, 36);
  platform.text.set_text_colour(15);
  platform.text.print_text(wind.strength, true);
}

}  // namespace framberg
