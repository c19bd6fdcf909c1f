/*
 * Runs one jump frame by frame until it finishes, is disqualified or is abandoned. Each frame
 * senses the colour under the skis, moves the jumper by it, handles landing and the computer's
 * takeoff, draws the pose and polls one key last, so a person's takeoff first moves the jumper in
 * the next frame. The steps share JumpState, and run_jump does not reset it: reset_jump_state has
 * to come before a new run.
 */
#include "jump/jump.h"

#include <string>

#include "game/on_off.h"
#include "game/rounding.h"
#include "jump/computer_opponent.h"
#include "jump/flight.h"
#include "jump/poses.h"
#include "runtime/key_codes.h"
#include "runtime/key_wait.h"
#include "runtime/services.h"
#include "scene/colour_roles.h"
#include "scene/tree.h"

namespace framberg {
namespace {

constexpr float kLastFrameX = 286;
constexpr float kTakeoffWindowStart = 35;
constexpr float kTakeoffWindowEnd = 48;

bool is_ground(float colour) { return colour == kInrunSurfaceColour || colour == kHillLineColour; }

bool takes_off_by_itself(const JumpRun& run) {
  return is_computer_turn(run.options, run.cup) || run.cup.replay == kOn;
}

void wait_for_start(const JumpRun& run) {
  if (!takes_off_by_itself(run)) {
    wait_for_space(run.services.keys);
  } else {
    computer_start(run.services, run.jump, run.options, run.cup);
  }
}

void rest(const JumpRun& run) {
  // A replay runs at half speed.
  run.services.sound.play_music(run.cup.replay == kOn ? "mft180p32" : "mft180p64");
}

void open_replay_window(const JumpRun& run) {
  JumpState& jump = run.jump;
  // No take_off happens in a replay, so the flight reuses the stored sink_rate. The strict test
  // against landing_x keeps the jumper on the snow once landed there.
  if (run.cup.replay == kOn && jump.takeoff_x < jump.offset_x && jump.offset_x < jump.landing_x) {
    jump.phase = kAirborne;
    wipe_crouch(run.services.screen, jump, 5, 55);
  }
}

// One pixel right; down as the sensed colour and the phase decide.
void move(JumpState& jump) {
  const bool air = !is_ground(jump.sensed_colour);
  jump.offset_x = shifted(jump.offset_x, 1);
  if (jump.phase == kAirborne) {
    if (air) {
      // The old speed moves the jumper before the sink rate is added, so a flight starting at -0.2
      // rises at first.
      jump.offset_y = shifted(jump.offset_y, jump.vertical_speed);
      jump.vertical_speed = shifted(jump.vertical_speed, jump.sink_rate);
    }
    if (jump.vertical_speed > 1) jump.vertical_speed = 1;
  } else if (air) {
    jump.offset_y = shifted(jump.offset_y, 1);
  }
}

void take_provisional_distance(JumpState& jump) {
  // Runs after land in the frame, so a landing's own distance is not overwritten: land has already
  // put the phase back on snow.
  if (jump.offset_x > kInrunEnd && jump.phase == kAirborne && jump.sensed_colour > 0 &&
      jump.provisional_taken == kOff) {
    jump.distance = shifted(jump.offset_x, -kInrunEnd);
    jump.provisional_taken = kOn;
  }
}

void put_pose(Screen& screen, const JumpState& jump, const PoseImages& poses) {
  if (jump.phase == kOnSnow) {
    screen.restore_rect(shifted(jump.offset_x, 3), shifted(jump.offset_y, 54), poses.pose_crouch);
  } else {
    screen.restore_rect(shifted(jump.offset_x, 3), shifted(jump.offset_y, 59), poses.pose_flight);
  }
}

std::optional<JumpEnd> read_key(const JumpRun& run) {
  const std::string key = run.services.keys.poll_key();
  if (key == kKeyEscape) return JumpEnd::abandoned;
  // Escape is tested before this, so it also ends a computer's run or a replay, where SPACE does
  // nothing.
  if (key != kKeySpace || takes_off_by_itself(run)) return std::nullopt;
  const float x = run.jump.offset_x;
  // SPACE at column 34 disqualifies, 35 to 47 takes off, and from 48 on it is ignored.
  if (x < kTakeoffWindowStart) return JumpEnd::disqualified;
  if (x < kTakeoffWindowEnd) take_off(run, Jumper::person);
  return std::nullopt;
}

}  // namespace

// Leaves takeoff_x, landing_x, sink_rate and the computer's offsets alone, because a replay still
// needs them.
void reset_jump_state(JumpState& jump) {
  jump.phase = kOnSnow;
  jump.vertical_speed = -0.2f;
  jump.provisional_taken = kOff;
  jump.distance = 0;
  jump.landed = kOff;
  jump.missed_takeoff = kOff;
}

std::optional<JumpEnd> advance_frame(const JumpRun& run) {
  JumpState& jump = run.jump;
  Screen& screen = run.services.screen;
  open_replay_window(run);
  restore_tree_backdrops(screen, run.backdrops);
  // The ground is read before the move: the move follows what was under the skis.
  jump.sensed_colour =
      static_cast<float>(screen.read_pixel(shifted(jump.offset_x, 4), shifted(jump.offset_y, 66)));
  move(jump);
  // The phase is not asked, so a jumper who missed the takeoff lands here too; the landed flag
  // keeps it to once a run.
  if (jump.sensed_colour == kHillLineColour && jump.landed == kOff) land(run.services, jump);
  if (jump.offset_x > kLastFrameX) return JumpEnd::finished;
  take_provisional_distance(jump);
  if (is_computer_turn(run.options, run.cup) && run.cup.replay != kOn &&
      jump.offset_x == computer_takeoff_x(jump)) {
    take_off(run, Jumper::computer);
  }
  put_pose(screen, jump, run.poses);
  if (jump.offset_x == kInrunEnd && jump.phase == kOnSnow) jump.missed_takeoff = kOn;
  // The first crouch image covers one pixel of the in-run's top row; mend it from its neighbour.
  if (jump.offset_x < 2) screen.plot_pixel(4, 65, static_cast<float>(screen.read_pixel(3, 65)));
  return read_key(run);
}

JumpEnd run_jump(const JumpRun& run) {
  wait_for_start(run);
  // Must come before the first frame, which already draws from these images.
  capture_poses(run.services.screen, run.cup.jumper_suit_colour, run.cup.bib_colour, run.poses);
  for (;;) {
    rest(run);
    if (const std::optional<JumpEnd> end = advance_frame(run)) return *end;
  }
}

}  // namespace framberg
