#pragma once

#include <optional>

#include "game/cup_state.h"
#include "game/game_options.h"
#include "game/jump_state.h"
#include "game/saved_images.h"
#include "game/wind_state.h"

namespace framberg {

struct Platform;
class Screen;

// The takeoff edge: the in-run's last column, from which distances are measured.
inline constexpr float kInrunEnd = 50;

enum class JumpEnd { finished, disqualified, abandoned };

// Who takes off: a person's SPACE or the computer at its chosen point.
enum class Jumper { person, computer };

// What one run works with: it moves the jumper and captures the poses, and only reads the cup,
// the wind, the options and the backdrops the scene saved.
struct JumpRun {
  Platform& platform;
  JumpState& jump;
  PoseImages& poses;
  const CupState& cup;
  const WindState& wind;
  const GameOptions& options;
  const SceneImages& backdrops;
};

void reset_jump_state(JumpState& jump);
JumpEnd run_jump(const JumpRun& run);

// One frame after its pacing rest; yields the run's end in the frame that ends it.
std::optional<JumpEnd> advance_frame(const JumpRun& run);
void take_off(const JumpRun& run, Jumper jumper);
// Gives the box from (left, top) to (18, 65), relative to the jumper's offsets, back to the sky:
// the crouch the jumper leaves at takeoff.
void wipe_crouch(Screen& screen, const JumpState& jump, long double left, long double top);
// The chirp, the landing point and the distance; the jumper slides on along the hill line.
void land(Platform& platform, JumpState& jump);
// Draws each pose in the sky above the in-run, saves it and wipes it away again.
void capture_poses(Screen& screen, float suit_colour, float bib_colour, PoseImages& poses);

}  // namespace framberg
