/*
 * Tells whether the computer jumps and picks its takeoff column: computer_start settles
 * cpu_offset, and computer_takeoff_x adds it to the base.
 */
#include "jump/computer_opponent.h"

#include "game/on_off.h"
#include "game/rounding.h"
#include "runtime/services.h"

namespace framberg {
namespace {

constexpr long double kComputerBaseX = 43;
constexpr float kWeakenedOffset = -4;

}  // namespace

bool is_computer_turn(const GameOptions& options, const CupState& cup) {
  return options.one_player == 1 && cup.current_player == 2;
}

void computer_start(Services& services, JumpState& jump, const GameOptions& options,
                    const CupState& cup) {
  services.sound.play_music("mfp2");
  // Rounding halves to even gives 0 and 4 only half the chance of 1, 2 and 3.
  jump.cpu_offset = rounded_product(services.random.random_unit(), 4);
  if (options.opponent_code == kOn) jump.cpu_offset = kWeakenedOffset;
  // Tested last, so a replay's saved offset wins over both the random one and the weakened one.
  if (cup.replay == kOn) jump.cpu_offset = jump.saved_cpu_offset;
}

// Offsets 0 to 4 give columns 43 to 47; -4 gives 39.
float computer_takeoff_x(const JumpState& jump) { return shifted(jump.cpu_offset, kComputerBaseX); }

}  // namespace framberg
