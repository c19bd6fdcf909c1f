#pragma once

namespace framberg {

struct Game;

// Start-up, then the main menu loop until "4" ends the program.
void run_program(Game& game);

}  // namespace framberg
