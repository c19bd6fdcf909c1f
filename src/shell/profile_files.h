#pragma once

#include <array>
#include <string_view>

namespace framberg {

// Where one player's profile lives. Player 1's name is written with a backslash and read with a
// slash: both separate directories, so the two names denote one file.
struct ProfileFileNames {
  std::string_view folder;
  std::string_view name_read;
  std::string_view name_written;
  std::string_view suit;
};

inline constexpr std::array<ProfileFileNames, 2> ProfileFileTable{{
    {"player1", "player1/name1.dat", "player1\\name1.dat", "player1/suit1.dat"},
    {"player2", "player2/name2.dat", "player2/name2.dat", "player2/suit2.dat"},
}};

}  // namespace framberg
