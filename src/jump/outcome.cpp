#include "jump/outcome.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "jump/shifted.h"
#include "platform/on_off.h"
#include "shell/game.h"
#include "shell/key_wait.h"

namespace framberg {
namespace {

constexpr float kResultColour = 15;
constexpr long double kComputerBaseX = 43;
constexpr float kWeakenedOffset = -4;

float& points_of_current_player(CupState& cup) {
  return cup.points[static_cast<std::size_t>(cup.current_player) - 1];
}

void pass_turn(CupState& cup) {
  const float next = shifted(cup.current_player, 1);
  cup.current_player = next == 3 ? 1.0f : next;
  cup.turns_in_round = shifted(cup.turns_in_round, 1);
}

}  // namespace

void computer_start(Game& game) {
  JumpState& jump = game.jump;
  game.platform.sound.play_music("mfp2");
  // Rounding halves to even gives 0 and 4 only half the chance of 1, 2 and 3.
  jump.cpu_offset = static_cast<float>(
      std::nearbyint(static_cast<long double>(game.platform.random.random_unit()) * 4));
  if (game.options.opponent_code == kOn) jump.cpu_offset = kWeakenedOffset;
  if (game.cup.replay == kOn) jump.cpu_offset = jump.saved_cpu_offset;
}

float computer_takeoff_x(const JumpState& jump) { return shifted(jump.cpu_offset, kComputerBaseX); }

TurnEnd settle_jump(Game& game) {
  JumpState& jump = game.jump;
  CupState& cup = game.cup;
  Text& text = game.platform.text;
  text.locate_text(1, 20);
  text.set_text_colour(kResultColour);
  text.print_text(static_cast<float>(std::nearbyint(jump.distance)), false);
  text.print_text("m", true);
  game.platform.screen.restore_rect(shifted(jump.offset_x, 5), shifted(jump.offset_y, 55),
                                    game.poses.pose_landing);

  if (wait_for_key(game.platform.keys, {"r", " "}) == "r") {
    cup.replay = kOn;
    game.wind.saved_direction = game.wind.direction;
    game.wind.saved_strength = game.wind.strength;
    jump.saved_cpu_offset = jump.cpu_offset;
    cup.saved_player = cup.current_player;
    cup.saved_turns = cup.turns_in_round;
    return TurnEnd::replay_turn;
  }
  cup.replay = kOff;
  float& points = points_of_current_player(cup);
  points = shifted(points, std::nearbyint(static_cast<long double>(jump.distance) / 2));
  pass_turn(cup);
  return TurnEnd::next_turn;
}

TurnEnd settle_disqualification(Game& game) {
  Text& text = game.platform.text;
  text.locate_text(1, 1);
  text.set_text_colour(kResultColour);
  text.print_text("DISQUALIFIED", true);
  text.locate_text(1, 20);
  text.print_text(" 0 m", true);
  wait_for_space(game.platform.keys);
  pass_turn(game.cup);
  return TurnEnd::next_turn;
}

}  // namespace framberg
