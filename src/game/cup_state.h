#pragma once

#include <array>
#include <string>

namespace framberg {

// The cup in progress. Numeric fields hold whole numbers; on/off fields hold 0 or 2.
struct CupState {
  float hill_number = 1;
  std::string hill_name = "POLAND";
  float rounds_on_hill = 0;
  float round_number = 1;
  float current_player = 1;
  float turns_in_round = 0;
  float bib_colour = 15;              // the plain bib
  std::array<float, 2> points{0, 0};  // player 1, player 2
  float leader = 0;
  float replay = 0;
  float saved_player = 0;
  float saved_turns = 0;
  std::string jumper_name;
  float jumper_suit_colour = 0;
  friend bool operator==(const CupState&, const CupState&) = default;
};

}  // namespace framberg
