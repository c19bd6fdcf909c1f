#pragma once

#include <array>

#include "game/cup_state.h"
#include "game/game_state.h"
#include "game/player_profile.h"

namespace framberg {

class Files;
struct Services;

// Whether the cup goes on with the turn's scene and jump, or has ended with the winner screen.
enum class CupProgress { goes_on, over };

// Reads both players' profiles afresh: the cup start takes up what the settings screens changed.
using ProfileLoader = void (*)(const Files& files, std::array<PlayerProfile, 2>& players);

// Runs a whole cup; returns after the winner screen or when a jump is abandoned with ESC.
void start_cup(Services& services, GameState& state, ProfileLoader load_profiles);

// The head of every turn, replays included; runs the round end once both players have jumped.
CupProgress begin_turn(Services& services, GameState& state);
// The standings, the next hill when due, or the winner after the last round.
CupProgress end_round(Services& services, GameState& state);
void announce_hill(Services& services, const CupState& cup);
void finish_cup(Services& services, const CupState& cup,
                const std::array<PlayerProfile, 2>& players);

}  // namespace framberg
