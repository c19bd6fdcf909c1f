#include "shell/program.h"

#include "game/game_state.h"
#include "runtime/services.h"
#include "shell/cheat_codes.h"
#include "shell/game_mode.h"
#include "shell/logo.h"
#include "shell/main_menu.h"
#include "shell/player_settings.h"
#include "shell/profiles.h"
#include "shell/title.h"

namespace framberg {

void run_program(Services& services, GameState& state) {
  // A missing profile stops the program before the display is switched.
  load_profiles(services.files, state.players);
  services.open_screen();
  show_logo(services);
  services.text.clear_screen();
  show_title(services);
  services.text.clear_screen();
  // Every screen returns here, so any number of trips through the menus keeps the stack flat.
  for (;;) {
    switch (main_menu(services)) {
      case MenuChoice::start_cup:
        choose_game_mode(services, state);
        break;
      case MenuChoice::player_one_settings:
        player_settings(services, state.players[0], 1);
        break;
      case MenuChoice::player_two_settings:
        player_settings(services, state.players[1], 2);
        break;
      case MenuChoice::enter_code:
        enter_code(services, state.options);
        break;
      case MenuChoice::quit:
        return;
    }
  }
}

void run_game(Services& services) {
  create_profiles_on_first_run(services.files);
  GameState state;
  run_program(services, state);
}

}  // namespace framberg
