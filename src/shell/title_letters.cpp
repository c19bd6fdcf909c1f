#include "shell/title_letters.h"

#include <array>
#include <span>

#include "runtime/screen.h"

namespace framberg {
namespace {

constexpr int kInnerRim = 54;
constexpr int kOuterRim = 55;
constexpr int kLetterFill = 53;

struct Point {
  int x;
  int y;
};

// Corners run clockwise on the screen. Every edge is horizontal, vertical or at 45 degrees: such a
// line leaves no gap a fill could slip through, and its outer copy lands on whole pixels.
constexpr std::array<Point, 11> kLetterF{{{51, 51},
                                          {141, 51},
                                          {149, 59},
                                          {149, 73},
                                          {79, 73},
                                          {79, 87},
                                          {127, 87},
                                          {127, 107},
                                          {79, 107},
                                          {79, 139},
                                          {51, 139}}};
constexpr Point kSeedF{65, 60};

constexpr std::array<Point, 7> kLetterL{
    {{161, 51}, {189, 51}, {189, 113}, {251, 113}, {259, 121}, {259, 139}, {161, 139}}};
constexpr Point kSeedL{175, 60};

int sign(int v) { return (v > 0) - (v < 0); }

// The edge's line moved one pixel outwards: the points p with n.p = n.from + 1, where n is the
// outward normal with components -1, 0 or 1.
struct OffsetLine {
  Point normal;
  int level;
};

OffsetLine outer_line(Point from, Point to) {
  // Clockwise on a screen whose y grows downwards, the outside lies to the left of the direction.
  const Point normal{sign(to.y - from.y), -sign(to.x - from.x)};
  return {normal, normal.x * from.x + normal.y * from.y + 1};
}

// Where two neighbouring outer lines meet: the corner of the outer rim. Adjacent edges differ in
// direction, and for these directions the crossing is always a whole pixel.
Point crossing(const OffsetLine& a, const OffsetLine& b) {
  const int det = a.normal.x * b.normal.y - a.normal.y * b.normal.x;
  return {(a.level * b.normal.y - b.level * a.normal.y) / det,
          (a.normal.x * b.level - b.normal.x * a.level) / det};
}

void draw_letter(Screen& screen, std::span<const Point> corners, Point seed) {
  const std::size_t n = corners.size();
  const auto corner = [&](std::size_t i) { return corners[i % n]; };
  const auto outer = [&](std::size_t i) { return outer_line(corner(i), corner(i + 1)); };
  for (std::size_t i = 0; i < n; ++i) {
    const Point from = corner(i);
    const Point to = corner(i + 1);
    screen.draw_line(from.x, from.y, to.x, to.y, kInnerRim);
    const Point outer_from = crossing(outer(i + n - 1), outer(i));
    const Point outer_to = crossing(outer(i), outer(i + 1));
    screen.draw_line(outer_from.x, outer_from.y, outer_to.x, outer_to.y, kOuterRim);
  }
  screen.flood_fill(seed.x, seed.y, kLetterFill, kInnerRim);
}

}  // namespace

void draw_title_letters(Screen& screen) {
  draw_letter(screen, kLetterF, kSeedF);
  draw_letter(screen, kLetterL, kSeedL);
}

}  // namespace framberg
