#include "jump/poses.h"

#include "runtime/screen.h"
#include "scene/colour_roles.h"
#include "scene/jumper_figure.h"

namespace framberg {
namespace {

// Every pose is drawn into the same corner of the sky, so one wipe box serves all three.
void wipe_pose(Screen& screen) { screen.fill_box(5, 45, 18, 56, kSkyColour); }

}  // namespace

void capture_poses(Screen& screen, float suit_colour, float bib_colour, PoseImages& poses) {
  draw_jumper_crouch(screen, suit_colour, bib_colour);
  screen.save_rect(4, 44, 15, 55, poses.pose_crouch);
  wipe_pose(screen);

  draw_jumper_flight(screen, suit_colour, bib_colour);
  screen.save_rect(4, 50, 18, 56, poses.pose_flight);
  wipe_pose(screen);

  draw_jumper_landing(screen, suit_colour, bib_colour);
  screen.save_rect(5, 45, 15, 55, poses.pose_landing);
  wipe_pose(screen);
}

}  // namespace framberg
