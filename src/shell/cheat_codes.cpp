/*
 * Compares a typed line, case included, with two fixed codes and switches on the option that
 * belongs to the match.
 */
#include "shell/cheat_codes.h"

#include <string>

#include "game/game_options.h"
#include "game/on_off.h"
#include "runtime/key_wait.h"
#include "runtime/line_input.h"
#include "runtime/services.h"

namespace framberg {

void enter_code(Services& services, GameOptions& options) {
  Text& text = services.text;
  text.clear_screen();
  const std::string entry = input_line(text, services.keys, "ENTER PASSWORD: ");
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
  // Cleared so that a later wrong entry returns silently above; the option that was switched on
  // stays on.
  options.code_accepted = kOff;
  wait_for_space(services.keys);
}

}  // namespace framberg
