#pragma once

namespace framberg {

struct GameOptions;
struct GameState;
struct Services;

// The mode lines over the menu box, "1" or "2", then the first hill's notice until SPACE.
void ask_game_mode(Services& services, GameOptions& options);
// Asks for the mode and runs a cup; returns when the cup ends or is abandoned.
void choose_game_mode(Services& services, GameState& state);

}  // namespace framberg
