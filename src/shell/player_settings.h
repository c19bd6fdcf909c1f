#pragma once

#include <array>

namespace framberg {

struct Services;
struct PlayerProfile;

// The six suit colours of the picker, for colour_choice 1..6 (index 0 is choice 1).
inline constexpr std::array<float, 6> SuitColourTable{40, 42, 2, 32, 36, 8};

// The settings screen of player 1 or 2; returns on "3". Every change is written at once.
void player_settings(Services& services, PlayerProfile& profile, int player);

}  // namespace framberg
