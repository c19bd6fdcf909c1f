#include "shell/program.h"

#include "shell/cheat_codes.h"
#include "shell/game.h"
#include "shell/game_mode.h"
#include "shell/logo.h"
#include "shell/main_menu.h"
#include "shell/player_settings.h"
#include "shell/profiles.h"
#include "shell/title.h"

namespace framberg {

void run_program(Game& game) {
  // A missing profile stops the program before the display is switched.
  load_profiles(game);
  game.platform.open_screen();
  show_logo(game);
  game.platform.text.clear_screen();
  show_title(game);
  game.platform.text.clear_screen();
  // Every screen returns here, so any number of trips through the menus keeps the stack flat.
  for (;;) {
    switch (main_menu(game)) {
      case MenuChoice::start_cup:
        choose_game_mode(game);
        break;
      case MenuChoice::player_one_settings:
        player_settings(game, 1);
        break;
      case MenuChoice::player_two_settings:
        player_settings(game, 2);
        break;
      case MenuChoice::enter_code:
        enter_code(game);
        break;
      case MenuChoice::quit:
        return;
    }
  }
}

}  // namespace framberg
