/*
 * Reads one entry and compares it exactly, case included, with two codes; a match switches on its
 * option and shows a confirmation until SPACE.
 */
#include "shell/cheat_codes.h"

#include <string>

#include "game/game_options.h"
#include "platform/key_wait.h"
#include "platform/line_input.h"
#include "platform/on_off.h"
#include "platform/platform.h"

namespace framberg {

void enter_code(Platform& platform, GameOptions& options) {
  Text& text = platform.text;
  text.clear_screen();
  const std::string entry = input_line(text, platform.keys, "ENTER PASSWORD: ");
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
  // Cleared for the next call: left on, it would confirm a later wrong entry too.
  options.code_accepted = kOff;
  wait_for_space(platform.keys);
}

}  // namespace framberg
