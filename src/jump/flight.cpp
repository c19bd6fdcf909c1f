#include <array>

#include "jump/jump.h"
#include "jump/shifted.h"
#include "platform/on_off.h"
#include "scene/colour_roles.h"
#include "shell/game.h"

namespace framberg {
namespace {

constexpr long double kInrunEnd = 50;
constexpr long double kSinkDivisor = 385;
constexpr long double kPixelsPerMetre = 3;
constexpr std::array<int, 6> kChirpFrequencies = {100, 110, 120, 130, 140, 150};
constexpr float kChirpTicks = 0.15f;

// The earlier the takeoff and the stronger the headwind, the faster the jumper sinks.
float sink_rate_at(float x, float effect) {
  return static_cast<float>((kInrunEnd - x) / (kSinkDivisor + effect));
}

}  // namespace

void take_off(Game& game, Jumper jumper) {
  JumpState& jump = game.jump;
  Screen& screen = game.platform.screen;
  const float x = jump.offset_x;
  const float y = jump.offset_y;
  if (jumper == Jumper::person) {
    // In the background: the frame goes on while the two notes sound.
    game.platform.sound.play_music("mbt255o0l64cb");
    jump.phase = kAirborne;
    jump.takeoff_x = x;
    jump.sink_rate = sink_rate_at(x, game.wind.effect);
    screen.fill_box(shifted(x, 5), shifted(y, 55), shifted(x, 18), shifted(y, 65), kSkyColour);
  } else {
    game.platform.sound.play_music("t255o0l64cb");
    jump.phase = kAirborne;
    screen.fill_box(shifted(x, 4), shifted(y, 54), shifted(x, 18), shifted(y, 65), kSkyColour);
    jump.sink_rate = sink_rate_at(x, game.wind.effect);
    jump.takeoff_x = x;
  }
}

void land(Game& game) {
  JumpState& jump = game.jump;
  for (const int frequency : kChirpFrequencies) {
    game.platform.sound.play_music("mft255p64");
    game.platform.sound.play_tone(frequency, kChirpTicks);
  }
  // A missed takeoff keeps the replay on the snow: its window from takeoff_x to landing_x is empty.
  jump.landing_x = jump.missed_takeoff == kOff ? jump.offset_x : jump.takeoff_x;
  jump.distance =
      static_cast<float>((static_cast<long double>(jump.offset_x) - kInrunEnd) / kPixelsPerMetre);
  jump.landed = kOn;
  jump.phase = kOnSnow;
}

}  // namespace framberg
