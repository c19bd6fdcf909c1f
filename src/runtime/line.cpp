#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "runtime/line_clip.h"
#include "runtime/screen.h"
#include "runtime/screen_arguments.h"

namespace framberg {

void Screen::draw_line(float x1, float y1, float x2, float y2, float colour) {
  const std::uint8_t ink = drawing_colour(colour);
  draw_whole_line(whole_coordinate(x1), whole_coordinate(y1), whole_coordinate(x2),
                  whole_coordinate(y2), ink);
}

void Screen::draw_box(float x1, float y1, float x2, float y2, float colour) {
  const std::uint8_t ink = drawing_colour(colour);
  const int left = whole_coordinate(x1);
  const int top = whole_coordinate(y1);
  const int right = whole_coordinate(x2);
  const int bottom = whole_coordinate(y2);
  draw_whole_line(left, bottom, right, bottom, ink);
  draw_whole_line(left, top, right, top, ink);
  draw_whole_line(right, top, right, bottom, ink);
  draw_whole_line(left, top, left, bottom, ink);
}

void Screen::draw_whole_line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  LineEnds ends{x1, y1, x2, y2};
  if (!clip_line_to_screen(ends)) {
    return;
  }
  // Both ends are on the screen now, and so is every pixel between them.
  int ax = static_cast<int>(ends.x1);
  int ay = static_cast<int>(ends.y1);
  int bx = static_cast<int>(ends.x2);
  int by = static_cast<int>(ends.y2);
  if (ax > bx) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  const int dx = bx - ax;
  const int dy = std::abs(by - ay);
  const int row_step = by >= ay ? kScreenWidth : -kScreenWidth;
  // An index, not a pointer: after the last pixel it may step past the screen.
  std::ptrdiff_t pixel = static_cast<std::ptrdiff_t>(ay) * kScreenWidth + ax;
  if (dx == 0) {
    for (int i = 0; i <= dy; ++i, pixel += row_step) {
      pixels_[static_cast<std::size_t>(pixel)] = colour;
    }
    return;
  }
  // The minor coordinate steps once its share reaches a quarter step: the error starts at
  // 4 * minor - major rather than 2 * minor - major.
  if (dy < dx) {
    int error = 4 * dy - dx;
    for (int i = 0; i <= dx; ++i, ++pixel) {
      pixels_[static_cast<std::size_t>(pixel)] = colour;
      if (error >= 0) {
        pixel += row_step;
        error += 4 * (dy - dx);
      } else {
        error += 4 * dy;
      }
    }
  } else {
    int error = 4 * dx - dy;
    for (int i = 0; i <= dy; ++i, pixel += row_step) {
      pixels_[static_cast<std::size_t>(pixel)] = colour;
      if (error >= 0) {
        ++pixel;
        error += 4 * (dx - dy);
      } else {
        error += 4 * dx;
      }
    }
  }
}

}  // namespace framberg
