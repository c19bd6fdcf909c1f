#include "cup/wind.h"

#include "game/on_off.h"
#include "game/rounding.h"
#include "runtime/random.h"

namespace framberg {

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
      static_cast<long double>(WindFactorTable[table_index(wind.direction)]) * wind.strength);
}

}  // namespace framberg
