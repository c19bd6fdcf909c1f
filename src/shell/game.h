#pragma once

#include <array>

#include "cup/cup_state.h"
#include "cup/wind_state.h"
#include "jump/jump_state.h"
#include "platform/platform.h"
#include "scene/saved_images.h"
#include "shell/game_options.h"
#include "shell/player_profile.h"

namespace framberg {

// Every record of the game; all of them live for the whole run.
struct Game {
  explicit Game(Platform& platform_in) : platform(platform_in) {}

  Platform& platform;
  GameOptions options;
  std::array<PlayerProfile, 2> players;  // player 1, player 2
  CupState cup;
  WindState wind;
  JumpState jump;
  SceneImages scene_images;
  PoseImages poses;
};

}  // namespace framberg
