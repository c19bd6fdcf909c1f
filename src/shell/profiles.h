#pragma once

#include <array>

#include "game/player_profile.h"

namespace framberg {

class Files;

// Reads both players' names and suit colours from their four files, in order. A suit colour that
// is no palette index takes the player's default colour; the file is left as it is.
void load_profiles(const Files& files, std::array<PlayerProfile, 2>& players);
// On the very first run (neither player folder exists) writes the default profiles, all of them
// or none, however many games start at once; finishes a first start that was cut short. A folder
// that exists is never replaced.
void create_profiles_on_first_run(const Files& files);

}  // namespace framberg
