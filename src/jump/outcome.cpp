/*
 * Closes a turn: shows the result, waits for a key, then either sets up a replay or books the
 * points and passes the turn. Both scoring paths report before pass_turn, because the report reads
 * the player, the turn's data and the total from cup.
 */
#include "jump/outcome.h"

#include <cmath>
#include <cstddef>

#include "game/on_off.h"
#include "game/rounding.h"
#include "runtime/key_codes.h"
#include "runtime/key_wait.h"
#include "runtime/services.h"

namespace framberg {
namespace {

constexpr float kResultColour = 15;

float& points_of_current_player(CupState& cup) {
  // Players count from 1 and the array from 0, so current_player must never be 0 here.
  return cup.points[static_cast<std::size_t>(cup.current_player) - 1];
}

void report_jump(Services& services, CupState& cup, float distance, float points,
                 bool disqualified) {
  services.results.jump_scored({whole_number(cup.hill_number), cup.hill_name,
                                whole_number(cup.round_number), whole_number(cup.current_player),
                                cup.jumper_name, whole_number(distance), whole_number(points),
                                whole_number(points_of_current_player(cup)), disqualified});
}

void pass_turn(CupState& cup) {
  const float next = shifted(cup.current_player, 1);
  // Player 2 steps to 3, which wraps to 1.
  cup.current_player = next == 3 ? 1.0f : next;
  cup.turns_in_round = shifted(cup.turns_in_round, 1);
}

}  // namespace

void settle_jump(Services& services, JumpState& jump, CupState& cup, WindState& wind,
                 const PoseImages& poses) {
  Text& text = services.text;
  text.locate_text(1, 20);
  text.set_text_colour(kResultColour);
  const auto shown_distance = static_cast<float>(std::nearbyint(jump.distance));
  text.print_text(shown_distance, false);
  text.print_text("m", true);
  services.screen.restore_rect(shifted(jump.offset_x, 5), shifted(jump.offset_y, 55),
                               poses.pose_landing);

  // A replay leaves before any scoring, so the same jump is not counted twice; its points come
  // when SPACE ends a later showing.
  if (wait_for_key(services.keys, {"r", kKeySpace}) == "r") {
    cup.replay = kOn;
    wind.saved_direction = wind.direction;
    wind.saved_strength = wind.strength;
    jump.saved_cpu_offset = jump.cpu_offset;
    cup.saved_player = cup.current_player;
    cup.saved_turns = cup.turns_in_round;
    return;
  }
  cup.replay = kOff;
  float& points = points_of_current_player(cup);
  // Halves the unrounded distance: 65.33 m shows as 65 but gives 32.67, so 33 points, where half
  // of 65 would round to 32.
  const auto jump_points =
      static_cast<float>(std::nearbyint(static_cast<long double>(jump.distance) / 2));
  // points refers into cup, so the total reported next already includes this jump.
  points = shifted(points, jump_points);
  report_jump(services, cup, shown_distance, jump_points, false);
  pass_turn(cup);
}

void settle_disqualification(Services& services, CupState& cup) {
  Text& text = services.text;
  text.locate_text(1, 1);
  text.set_text_colour(kResultColour);
  text.print_text("DISQUALIFIED", true);
  text.locate_text(1, 20);
  text.print_text(" 0 m", true);
  wait_for_space(services.keys);
  report_jump(services, cup, 0, 0, true);
  pass_turn(cup);
}

}  // namespace framberg
