#pragma once

namespace framberg {

// The choices the rest of the game reads. The codes, once entered, stay on until the program ends.
struct GameOptions {
  float one_player = 0;     // 1: player 2 is the computer; 0: two players at one keyboard
  float wind_code = 0;      // 2 once the wind code has been entered
  float opponent_code = 0;  // 2 once the opponent code has been entered
  float code_accepted = 0;  // 2 between a matching code and its acknowledgement
  friend bool operator==(const GameOptions&, const GameOptions&) = default;
};

}  // namespace framberg
