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
  return cup.points[static_cast<std::size_t>(cup.current_player) - 1];
}

void pass_turn(CupState& cup) {
  const float next = shifted(cup.current_player, 1);
  cup.current_player = next == 3 ? 1.0f : next;
  cup.turns_in_round = shifted(cup.turns_in_round, 1);
}

}  // namespace

void settle_jump(Services& services, JumpState& jump, CupState& cup, WindState& wind,
                 const PoseImages& poses) {
  Text& text = services.text;
  text.locate_text(1, 20);
  text.set_text_colour(kResultColour);
  text.print_text(static_cast<float>(std::nearbyint(jump.distance)), false);
  text.print_text("m", true);
  services.screen.restore_rect(shifted(jump.offset_x, 5), shifted(jump.offset_y, 55),
                               poses.pose_landing);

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
  points = shifted(points, std::nearbyint(static_cast<long double>(jump.distance) / 2));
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
  pass_turn(cup);
}

}  // namespace framberg
