#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "runtime/screen.h"
#include "runtime/screen_arguments.h"
#include "runtime/stop.h"

namespace framberg {
namespace {

constexpr int kUnscaled = 256;
constexpr int kScreenAspect = 213;  // vertical offsets of the mode shrink by 213/256
constexpr float kFullTurn = static_cast<float>(2.0 * std::numbers::pi);
constexpr float kHalfRoot2 = 0.70710677f;
constexpr float kOctantsPerRadian = 1.2732395f;

// An offset (never negative) scaled by factor/256 (0..256), halves rounded up.
int scaled(int offset, int factor) {
  return static_cast<int>((static_cast<std::int64_t>(offset) * factor + kUnscaled / 2) / kUnscaled);
}

struct Aspect {
  int factor = kScreenAspect;
  bool scale_vertical = true;
};

Aspect aspect_from(const std::optional<float>& aspect) {
  if (!aspect) {
    return {};
  }
  const long double a = *aspect;
  // A negative or undefined aspect has no picture.
  if (!(a >= 0.0L)) {
    stop(kIllegalFunctionCall);
  }
  if (a <= 1.0L) {
    return {static_cast<int>(std::nearbyint(a * kUnscaled)), true};
  }
  return {static_cast<int>(std::nearbyint(kUnscaled / a)), false};
}

// The position along the circle from which an arc starting at `angle` is drawn; the eighth
// parts of the circle are R7 long each.
long start_position(float angle, int radius, long r7) {
  if (!(std::fabs(angle) <= kFullTurn)) {
    stop(kIllegalFunctionCall);
  }
  const long double a = std::fabs(static_cast<long double>(angle));
  const int octant = static_cast<int>(a * kOctantsPerRadian);
  const long double sine = radius * std::fabs(std::sin(a));
  const long double cosine = radius * std::fabs(std::cos(a));
  long double position = 0.0L;
  switch (octant) {
    case 0:
      position = sine;
      break;
    case 1:
      position = 2 * r7 - cosine;
      break;
    case 2:
      position = 2 * r7 + cosine;
      break;
    case 3:
      position = 4 * r7 - sine;
      break;
    case 4:
      position = 4 * r7 + sine;
      break;
    case 5:
      position = 6 * r7 - cosine;
      break;
    case 6:
      position = 6 * r7 + cosine;
      break;
    case 7:
      position = 8 * r7 - sine;
      break;
    default:
      position = 8 * r7 + sine;
      break;
  }
  return std::lround(std::nearbyint(position));
}

}  // namespace

void Screen::draw_ellipse(float cx, float cy, float radius, float colour, EllipseOptions options) {
  const int centre_x = whole_coordinate(cx);
  const int centre_y = whole_coordinate(cy);
  const int r = whole_coordinate(radius);
  if (r < 0) {
    stop(kIllegalFunctionCall);
  }
  const std::uint8_t ink = drawing_colour(colour);
  const Aspect aspect = aspect_from(options.aspect);
  const long r7 = std::lround(std::nearbyint(static_cast<long double>(r) * kHalfRoot2));
  const bool arc = options.start_angle.has_value();
  const long start = arc ? start_position(*options.start_angle, r, r7) : 0;

  // Midpoint circle over the first octant; each step gives eight points around the circle.
  int x = 0;
  int y = r;
  int d = 1 - r;
  while (true) {
    // The offsets of x and y across (hx, hy) and down (vx, vy); one pair is scaled.
    const int hx = aspect.scale_vertical ? x : scaled(x, aspect.factor);
    const int hy = aspect.scale_vertical ? y : scaled(y, aspect.factor);
    const int vx = aspect.scale_vertical ? scaled(x, aspect.factor) : x;
    const int vy = aspect.scale_vertical ? scaled(y, aspect.factor) : y;
    const std::array<int, 8> across = {hy, -hx, -hy, hx, hx, -hy, -hx, hy};
    const std::array<int, 8> down = {-vx, -vy, vx, vy, -vy, -vx, vy, vx};
    const std::array<long, 8> position = {x,          2 * r7 + x, 4 * r7 + x, 6 * r7 + x,
                                          2 * r7 - x, 4 * r7 - x, 6 * r7 - x, 8 * r7 - x};
    for (int i = 0; i < 8; ++i) {
      const int px = centre_x + across[i];
      const int py = centre_y + down[i];
      if (on_screen(px, py) && (!arc || position[i] >= start)) {
        at(px, py) = ink;
      }
    }
    if (x >= y) {
      break;
    }
    if (d >= 0) {
      d += 2 - 2 * y;
      --y;
    }
    d += 2 * x + 3;
    ++x;
  }
}

}  // namespace framberg
