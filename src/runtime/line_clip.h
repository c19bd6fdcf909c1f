#pragma once

#include <cstdint>

namespace framberg {

struct LineEnds {
  std::int64_t x1;
  std::int64_t y1;
  std::int64_t x2;
  std::int64_t y2;
};

// Moves the end points of a line that lie off the screen onto its edges, the first end point
// before the second. Returns false when the line is dropped: nothing of it is drawn.
bool clip_line_to_screen(LineEnds& line);

}  // namespace framberg
