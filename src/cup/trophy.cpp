#include "cup/trophy.h"

#include <array>

#include "runtime/screen.h"

namespace framberg {
namespace {

enum class Shape { arc, line, fill, box, point };

// One drawing step: an arc's centre and radius (in x2), a line's or box's two corners, a point,
// or the fill's start point.
struct TrophyStep {
  Shape shape;
  float x1;
  float y1;
  float x2;
  float y2;
  float colour;
};

constexpr float kBowlCentreX = 160;
constexpr float kBowlCentreY = 100;
// Just short of pi: each arc is the lower half of its circle, ending a little above its left side.
constexpr float kArcStartAngle = 3.1f;
constexpr float kBowlBorder = 42;

constexpr std::array<TrophyStep, 37> TrophyStepTable = {{
    {Shape::arc, kBowlCentreX, kBowlCentreY, 31, 0, 6},  // bowl, outer outline
    {Shape::line, 131, 110, 119, 70, 6},
    {Shape::line, 188, 110, 201, 70, 6},
    {Shape::line, 119, 69, 201, 69, 6},                   // rim, outer
    {Shape::arc, kBowlCentreX, kBowlCentreY, 30, 0, 42},  // bowl, inner outline
    {Shape::line, 132, 110, 120, 70, 42},
    {Shape::line, 187, 110, 200, 70, 42},
    {Shape::line, 120, 70, 200, 70, 42},  // rim, inner
    {Shape::fill, kBowlCentreX, kBowlCentreY, 0, 0, 43},
    {Shape::box, 153, 125, 167, 150, 6},  // stem
    {Shape::box, 154, 125, 166, 150, 42},
    {Shape::box, 138, 149, 182, 154, 6},  // base
    {Shape::box, 139, 150, 181, 153, 42},
    {Shape::box, 140, 151, 180, 152, 43},
    {Shape::box, 155, 125, 165, 150, 43},  // the stem's middle, down through the base's top
    {Shape::point, 154, 149, 0, 0, 42},
    {Shape::point, 166, 149, 0, 0, 42},
    {Shape::box, 122, 78, 98, 82, 6},  // handle bars
    {Shape::box, 198, 78, 222, 82, 6},
    {Shape::line, 98, 81, 99, 82, 0},  // the bars' lower outer corners cut away
    {Shape::line, 222, 81, 221, 82, 0},
    {Shape::point, 98, 82, 0, 0, 0},
    {Shape::point, 222, 82, 0, 0, 0},
    {Shape::box, 123, 79, 99, 81, 42},
    {Shape::box, 197, 79, 221, 81, 42},
    {Shape::line, 123, 80, 100, 80, 43},
    {Shape::line, 197, 80, 220, 80, 43},
    {Shape::line, 128, 97, 105, 82, 6},  // handles, from the bars down to the bowl
    {Shape::line, 192, 97, 215, 82, 6},
    {Shape::line, 130, 99, 104, 82, 42},
    {Shape::line, 190, 99, 216, 82, 42},
    {Shape::line, 130, 102, 98, 80, 6},
    {Shape::line, 190, 102, 222, 80, 6},
    {Shape::line, 130, 101, 99, 80, 42},
    {Shape::line, 190, 101, 221, 80, 42},
    {Shape::line, 130, 100, 100, 80, 43},
    {Shape::line, 190, 100, 220, 80, 43},
}};

void draw_step(Screen& screen, const TrophyStep& step) {
  switch (step.shape) {
    case Shape::arc:
      screen.draw_ellipse(step.x1, step.y1, step.x2, step.colour,
                          EllipseOptions{.start_angle = kArcStartAngle, .aspect = {}});
      break;
    case Shape::line:
      screen.draw_line(step.x1, step.y1, step.x2, step.y2, step.colour);
      break;
    case Shape::fill:
      screen.flood_fill(step.x1, step.y1, step.colour, kBowlBorder);
      break;
    case Shape::box:
      screen.fill_box(step.x1, step.y1, step.x2, step.y2, step.colour);
      break;
    case Shape::point:
      screen.plot_pixel(step.x1, step.y1, step.colour);
      break;
  }
}

}  // namespace

void draw_trophy(Screen& screen) {
  for (const TrophyStep& step : TrophyStepTable) draw_step(screen, step);
}

}  // namespace framberg
