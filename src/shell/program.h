#pragma once

namespace framberg {

struct GameState;
struct Platform;

// Start-up, then the main menu loop until "4" ends the program.
void run_program(Platform& platform, GameState& state);
// What every host runs: the default profiles on the very first run in the working folder, then
// the program with records of its own.
void run_game(Platform& platform);

}  // namespace framberg
