#include "jump/jump.h"

#include <string>

#include "jump/outcome.h"
#include "jump/shifted.h"
#include "platform/on_off.h"
#include "scene/colour_roles.h"
#include "scene/tree.h"
#include "shell/game.h"
#include "shell/key_wait.h"

namespace framberg {
namespace {

constexpr float kLastFrameX = 286;
constexpr float kTakeoffWindowStart = 35;
constexpr float kTakeoffWindowEnd = 48;
constexpr std::string_view kSpace = " ";
constexpr std::string_view kEscape = "\x1b";

bool is_ground(float colour) { return colour == kInrunSurfaceColour || colour == kHillLineColour; }

void wait_for_start(Game& game) {
  if (!is_computer_turn(game) && game.cup.replay != kOn) {
    wait_for_space(game.platform.keys);
  } else {
    computer_start(game);
  }
}

void rest(Game& game) {
  // A replay runs at half speed.
  game.platform.sound.play_music(game.cup.replay == kOn ? "mft180p32" : "mft180p64");
}

void open_replay_window(Game& game) {
  JumpState& jump = game.jump;
  if (game.cup.replay == kOn && jump.takeoff_x < jump.offset_x && jump.offset_x < jump.landing_x) {
    jump.phase = kAirborne;
    wipe_crouch(game, 5, 55);
  }
}

void restore_backdrops(Game& game) {
  for (const TreeBackdrop& backdrop : TreeBackdropTable) {
    game.platform.screen.restore_rect(backdrop.x1, backdrop.y1, game.scene_images.*backdrop.image);
  }
}

// One pixel right; down as the sensed colour and the phase decide.
void move(JumpState& jump) {
  const bool air = !is_ground(jump.sensed_colour);
  jump.offset_x = shifted(jump.offset_x, 1);
  if (jump.phase == kAirborne) {
    if (air) {
      jump.offset_y = shifted(jump.offset_y, jump.vertical_speed);
      jump.vertical_speed = shifted(jump.vertical_speed, jump.sink_rate);
    }
    if (jump.vertical_speed > 1) jump.vertical_speed = 1;
  } else if (air) {
    jump.offset_y = shifted(jump.offset_y, 1);
  }
}

void take_provisional_distance(JumpState& jump) {
  if (jump.offset_x > kInrunEnd && jump.phase == kAirborne && jump.sensed_colour > 0 &&
      jump.provisional_taken == kOff) {
    jump.distance = shifted(jump.offset_x, -kInrunEnd);
    jump.provisional_taken = kOn;
  }
}

void put_pose(Game& game) {
  const JumpState& jump = game.jump;
  Screen& screen = game.platform.screen;
  if (jump.phase == kOnSnow) {
    screen.restore_rect(shifted(jump.offset_x, 3), shifted(jump.offset_y, 54),
                        game.poses.pose_crouch);
  } else {
    screen.restore_rect(shifted(jump.offset_x, 3), shifted(jump.offset_y, 59),
                        game.poses.pose_flight);
  }
}

std::optional<JumpEnd> read_key(Game& game) {
  const std::string key = game.platform.keys.poll_key();
  if (key == kEscape) return JumpEnd::abandoned;
  if (key != kSpace || is_computer_turn(game) || game.cup.replay == kOn) return std::nullopt;
  const float x = game.jump.offset_x;
  if (x < kTakeoffWindowStart) return JumpEnd::disqualified;
  if (x < kTakeoffWindowEnd) take_off(game, Jumper::person);
  return std::nullopt;
}

}  // namespace

void reset_jump_state(JumpState& jump) {
  jump.phase = kOnSnow;
  jump.vertical_speed = -0.2f;
  jump.provisional_taken = kOff;
  jump.distance = 0;
  jump.landed = kOff;
  jump.missed_takeoff = kOff;
}

bool is_computer_turn(const Game& game) {
  return game.options.one_player == 1 && game.cup.current_player == 2;
}

std::optional<JumpEnd> advance_frame(Game& game) {
  JumpState& jump = game.jump;
  Screen& screen = game.platform.screen;
  open_replay_window(game);
  restore_backdrops(game);
  // The ground is read before the move: the move follows what was under the skis.
  jump.sensed_colour =
      static_cast<float>(screen.read_pixel(shifted(jump.offset_x, 4), shifted(jump.offset_y, 66)));
  move(jump);
  if (jump.sensed_colour == kHillLineColour && jump.landed == kOff) land(game);
  if (jump.offset_x > kLastFrameX) return JumpEnd::finished;
  take_provisional_distance(jump);
  if (is_computer_turn(game) && game.cup.replay != kOn &&
      jump.offset_x == computer_takeoff_x(jump)) {
    take_off(game, Jumper::computer);
  }
  put_pose(game);
  if (jump.offset_x == kInrunEnd && jump.phase == kOnSnow) jump.missed_takeoff = kOn;
  // The first crouch image covers one pixel of the in-run's top row; mend it from its neighbour.
  if (jump.offset_x < 2) screen.plot_pixel(4, 65, static_cast<float>(screen.read_pixel(3, 65)));
  return read_key(game);
}

JumpEnd run_jump(Game& game) {
  wait_for_start(game);
  capture_poses(game);
  for (;;) {
    rest(game);
    if (const std::optional<JumpEnd> end = advance_frame(game)) return *end;
  }
}

}  // namespace framberg
