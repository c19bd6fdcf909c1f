#pragma once

namespace framberg {

struct Game;

// Runs a whole cup; returns after the winner screen or when a jump is abandoned with ESC.
void start_cup(Game& game);

}  // namespace framberg
