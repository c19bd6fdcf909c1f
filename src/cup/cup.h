#pragma once

namespace framberg {

struct Game;

// Whether the cup goes on with the turn's scene and jump, or has ended with the winner screen.
enum class CupProgress { goes_on, over };

// Runs a whole cup; returns after the winner screen or when a jump is abandoned with ESC.
void start_cup(Game& game);

// The head of every turn, replays included; runs the round end once both players have jumped.
CupProgress begin_turn(Game& game);
// The standings, the next hill when due, or the winner after the last round.
CupProgress end_round(Game& game);
// Prints both standings lines, leader first, and settles the leader and the bib colour.
void show_standings(Game& game);
void announce_hill(Game& game);
void finish_cup(Game& game);

}  // namespace framberg
