#include "runtime/line_clip.h"

#include "runtime/screen.h"

namespace framberg {
namespace {

constexpr std::int64_t kRight = kScreenWidth - 1;
constexpr std::int64_t kBottom = kScreenHeight - 1;

bool both_beyond_one_side(const LineEnds& l) {
  return (l.x1 < 0 && l.x2 < 0) || (l.x1 > kRight && l.x2 > kRight) || (l.y1 < 0 && l.y2 < 0) ||
         (l.y1 > kBottom && l.y2 > kBottom);
}

bool off_screen(std::int64_t x, std::int64_t y) {
  return x < 0 || x > kRight || y < 0 || y > kBottom;
}

// numerator / denominator rounded to the nearest integer, halves away from zero.
std::int64_t divide_rounded_away(std::int64_t numerator, std::int64_t denominator) {
  const bool negative = (numerator < 0) != (denominator < 0);
  const std::int64_t n = numerator < 0 ? -numerator : numerator;
  const std::int64_t d = denominator < 0 ? -denominator : denominator;
  const std::int64_t magnitude = (2 * n + d) / (2 * d);
  return negative ? -magnitude : magnitude;
}

// The coordinate `v` of the point whose other coordinate moves from `u` to the edge `edge`,
// towards the other end point (u_other, v_other). The whole quotient of the slope is applied
// exactly; only the remainder's share is rounded.
std::int64_t move_along(std::int64_t u, std::int64_t v, std::int64_t u_other, std::int64_t v_other,
                        std::int64_t edge) {
  const std::int64_t run = u_other - u;
  const std::int64_t rise = v_other - v;
  const std::int64_t quotient = rise / run;
  const std::int64_t remainder = rise % run;
  const std::int64_t step = edge - u;
  return v + quotient * step + divide_rounded_away(remainder * step, run);
}

// Moves (x, y) onto the first edge it lies beyond, in the order left, right, top, bottom.
void move_onto_edge(std::int64_t& x, std::int64_t& y, std::int64_t other_x, std::int64_t other_y) {
  if (x < 0 || x > kRight) {
    const std::int64_t edge = x < 0 ? 0 : kRight;
    y = move_along(x, y, other_x, other_y, edge);
    x = edge;
  } else {
    const std::int64_t edge = y < 0 ? 0 : kBottom;
    x = move_along(y, x, other_y, other_x, edge);
    y = edge;
  }
}

}  // namespace

bool clip_line_to_screen(LineEnds& line) {
  if (both_beyond_one_side(line)) {
    return false;
  }
  // Each move brings the point strictly nearer the other end (which is never beyond the same
  // edge, or the line would have been dropped), so both loops end.
  while (off_screen(line.x1, line.y1)) {
    move_onto_edge(line.x1, line.y1, line.x2, line.y2);
    if (both_beyond_one_side(line)) {
      return false;
    }
  }
  while (off_screen(line.x2, line.y2)) {
    move_onto_edge(line.x2, line.y2, line.x1, line.y1);
    if (both_beyond_one_side(line)) {
      return false;
    }
  }
  return true;
}

}  // namespace framberg
