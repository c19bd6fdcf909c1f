#pragma once

#include "runtime/screen.h"

namespace framberg {

// The tree images and the backdrops the jump repairs its background from; each buffer holds its
// whole box and lives for the whole run.
struct SceneImages {
  SavedImage tree_large = SavedImage::for_box(21, 33);
  SavedImage tree_small = SavedImage::for_box(15, 19);
  SavedImage tree_backdrop1 = SavedImage::for_box(21, 34);
  SavedImage tree_backdrop2 = SavedImage::for_box(18, 21);
  SavedImage tree_backdrop3 = SavedImage::for_box(21, 36);
  SavedImage tree_backdrop4 = SavedImage::for_box(18, 21);
  SavedImage tree_backdrop5 = SavedImage::for_box(21, 39);
  friend bool operator==(const SceneImages&, const SceneImages&) = default;
};

// The three poses of the jumper, captured at the start of every jump.
struct PoseImages {
  SavedImage pose_crouch = SavedImage::for_box(12, 12);
  SavedImage pose_flight = SavedImage::for_box(15, 7);
  SavedImage pose_landing = SavedImage::for_box(11, 11);
  friend bool operator==(const PoseImages&, const PoseImages&) = default;
};

}  // namespace framberg
