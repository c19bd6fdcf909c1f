#pragma once

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "shell/game.h"
#include "shell/profiles.h"
#include "shell/program.h"

namespace framberg {

// What both programs run: the profiles of a first run in the working directory, then the game.
inline void run_game(Game& game) {
  create_profiles_on_first_run();
  run_program(game);
}

// A stop's message on a line of its own, below whatever the screen shows, in plain white: the
// colour the game last chose may be one it uses for hidden text.
inline void show_stop_message(Text& text, const std::string& message) {
  text.set_text_colour(15);
  if (text.column() != 1)
    text.locate_text(static_cast<float>(std::min(text.row() + 1, kTextRows)), 1);
  text.print_text(message, true);
}

}  // namespace framberg
