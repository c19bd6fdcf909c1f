#include "jump/flight.h"

#include <array>

#include "game/on_off.h"
#include "game/rounding.h"
#include "runtime/services.h"
#include "scene/colour_roles.h"

namespace framberg {
namespace {

constexpr long double kSinkDivisor = 385;
constexpr long double kPixelsPerMetre = 3;
constexpr std::array<int, 6> ChirpFrequencyTable = {100, 110, 120, 130, 140, 150};
constexpr float kChirpTicks = 0.15f;

// The earlier the takeoff and the stronger the headwind, the faster the jumper sinks.
float sink_rate_at(float x, float effect) {
  return static_cast<float>((static_cast<long double>(kInrunEnd) - x) / (kSinkDivisor + effect));
}

}  // namespace

void take_off(const JumpRun& run, Jumper jumper) {
  JumpState& jump = run.jump;
  const bool person = jumper == Jumper::person;
  // A person's notes sound in the background: the frame goes on while they play.
  run.services.sound.play_music(person ? "mbt255o0l64cb" : "t255o0l64cb");
  jump.phase = kAirborne;
  jump.takeoff_x = jump.offset_x;
  jump.sink_rate = sink_rate_at(jump.offset_x, run.wind.effect);
  // The computer's wipe reaches one pixel further left and up.
  if (person) {
    wipe_crouch(run.services.screen, jump, 5, 55);
  } else {
    wipe_crouch(run.services.screen, jump, 4, 54);
  }
}

void wipe_crouch(Screen& screen, const JumpState& jump, long double left, long double top) {
  screen.fill_box(shifted(jump.offset_x, left), shifted(jump.offset_y, top),
                  shifted(jump.offset_x, 18), shifted(jump.offset_y, 65), kSkyColour);
}

void land(Services& services, JumpState& jump) {
  for (const int frequency : ChirpFrequencyTable) {
    services.sound.play_music("mft255p64");
    services.sound.play_tone(frequency, kChirpTicks);
  }
  // A missed takeoff keeps the replay on the snow: its window from takeoff_x to landing_x is empty.
  jump.landing_x = jump.missed_takeoff == kOff ? jump.offset_x : jump.takeoff_x;
  jump.distance =
      static_cast<float>((static_cast<long double>(jump.offset_x) - kInrunEnd) / kPixelsPerMetre);
  jump.landed = kOn;
  jump.phase = kOnSnow;
}

}  // namespace framberg
