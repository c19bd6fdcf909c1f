#pragma once

namespace framberg {

struct GameState;
struct Services;

// Start-up, then the main menu loop until "4" ends the program.
void run_program(Services& services, GameState& state);
// What every host runs: the default profiles on the very first run in the working folder, then
// the program with records of its own.
void run_game(Services& services);

}  // namespace framberg
