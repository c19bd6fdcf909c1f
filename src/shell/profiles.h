#pragma once

namespace framberg {

struct Game;

// Reads both players' names and suit colours from their four files, in order.
void load_profiles(Game& game);
// On the very first run (neither player folder exists) writes the default profiles.
void create_profiles_on_first_run();

}  // namespace framberg
