#pragma once

#include <array>

#include "game/cup_state.h"
#include "game/game_options.h"
#include "game/jump_state.h"
#include "game/player_profile.h"
#include "game/saved_images.h"
#include "game/wind_state.h"

namespace framberg {

// Every record of the game, all of them living for the whole run. Plain data: the services that
// draw, sound and read keys are handed to the code beside it, never kept in it.
struct GameState {
  GameOptions options;
  std::array<PlayerProfile, 2> players;  // player 1, player 2
  CupState cup;
  WindState wind;
  JumpState jump;
  SceneImages scene_images;
  PoseImages poses;
  friend bool operator==(const GameState&, const GameState&) = default;
};

}  // namespace framberg
