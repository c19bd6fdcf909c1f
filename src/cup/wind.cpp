#include "cup/wind.h"

#include <cmath>
#include <cstddef>

#include "cup/cup_state.h"
#include "platform/on_off.h"
#include "platform/platform.h"
#include "shell/game_options.h"

namespace framberg {
namespace {

float rounded_product(float value, float factor) {
  return static_cast<float>(
      std::nearbyint(static_cast<long double>(value) * static_cast<long double>(factor)));
}

float rounded_sum(float value, float step) {
  return static_cast<float>(std::nearbyint(static_cast<long double>(value) + step));
}

std::size_t direction_index(float direction) {
  return static_cast<std::size_t>(std::nearbyint(direction));
}

}  // namespace

float wind_step_from_draw(float draw) {
  const float step = rounded_product(draw, 2);
  return step == 2 ? -1.0f : step;
}

void seed_wind(WindState& wind, Random& random) {
  wind.direction = rounded_product(random.random_unit(), 7);
  wind.strength = rounded_product(random.random_unit(), 4);
}

void step_wind(WindState& wind, Random& random, const GameOptions& options, const CupState& cup) {
  // Both draws are taken on every jump, so the overrides below never shift the random sequence.
  float direction = rounded_sum(wind.direction, wind_step_from_draw(random.random_unit()));
  if (direction > 7) direction = 0;
  if (direction < 0) direction = 7;
  wind.direction = direction;

  float strength = rounded_sum(wind.strength, wind_step_from_draw(random.random_unit()));
  if (strength > 4) strength = 4;
  if (strength < 0) strength = 0;
  wind.strength = strength;

  if (options.wind_code == kOn) {
    wind.direction = 2;
    wind.strength = 4;
  }
  // After the code, so that a replay always repeats the wind of the replayed jump.
  if (cup.replay == kOn) {
    wind.direction = wind.saved_direction;
    wind.strength = wind.saved_strength;
  }
  wind.effect = static_cast<float>(
      static_cast<long double>(WindFactorTable[direction_index(wind.direction)]) * wind.strength);
}

void draw_wind_indicator(const WindState& wind, Platform& platform) {
  for (const ArrowSegment& segment : ArrowGlyphTable[direction_index(wind.direction)]) {
    platform.screen.draw_line(segment.x1, segment.y1, segment.x2, segment.y2, 4);
  }
  platform.screen.draw_box(287, 7, 303, 23, 0);
  platform.text.locate_text(4, 36);
  platform.text.set_text_colour(15);
  platform.text.print_text(wind.strength, true);
}

}  // namespace framberg
