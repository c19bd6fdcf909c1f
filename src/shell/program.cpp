#include "shell/program.h"

#include "game/game_state.h"
#include "platform/platform.h"
#include "shell/cheat_codes.h"
#include "shell/game_mode.h"
#include "shell/logo.h"
#include "shell/main_menu.h"
#include "shell/player_settings.h"
#include "shell/profiles.h"
#include "shell/title.h"

namespace framberg {

void run_program(Platform& platform, GameState& state) {
  // A missing profile stops the program before the display is switched.
  load_profiles(state.players);
  platform.open_screen();
  show_logo(platform);
  platform.text.clear_screen();
  show_title(platform);
  platform.text.clear_screen();
  // Every screen returns here, so any number of trips through the menus keeps the stack flat.
  for (;;) {
    switch (main_menu(platform)) {
      case MenuChoice::start_cup:
        choose_game_mode(platform, state);
        break;
      case MenuChoice::player_one_settings:
        player_settings(platform, state.players[0], 1);
        break;
      case MenuChoice::player_two_settings:
        player_settings(platform, state.players[1], 2);
        break;
      case MenuChoice::enter_code:
        enter_code(platform, state.options);
        break;
      case MenuChoice::quit:
        return;
    }
  }
}

void run_game(Platform& platform) {
  create_profiles_on_first_run();
  GameState state;
  run_program(platform, state);
}

}  // namespace framberg
