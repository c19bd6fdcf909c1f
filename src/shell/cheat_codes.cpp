#include "shell/cheat_codes.h"

#include <string>

#include "platform/line_input.h"
#include "platform/on_off.h"
#include "shell/game.h"
#include "shell/key_wait.h"

namespace framberg {

void enter_code(Game& game) {
  Text& text = game.platform.text;
  GameOptions& options = game.options;
  text.clear_screen();
  const std::string entry = input_line(text, game.platform.keys, "ENTER PASSWORD: ");
  if (entry == kWindCode) {
    options.wind_code = kOn;
    options.code_accepted = kOn;
  }
  if (entry == kOpponentCode) {
    options.opponent_code = kOn;
    options.code_accepted = kOn;
  }
  if (options.code_accepted != kOn) return;
  text.clear_screen();
  text.print_text("", true);
  text.print_text("PASSWORD CORRECT", true);
  options.code_accepted = kOff;
  wait_for_space(game.platform.keys);
}

}  // namespace framberg
