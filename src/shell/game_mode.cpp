/*
 * Asks for one or two players inside the menu's box, shows the first hill's notice and then starts
 * a cup.
 */
#include "shell/game_mode.h"

#include <array>
#include <string_view>

#include "cup/cup.h"
#include "game/game_state.h"
#include "runtime/key_wait.h"
#include "runtime/services.h"
#include "shell/main_menu.h"
#include "shell/profiles.h"

namespace framberg {
namespace {

// Printed one column right of the menu box's left frame, they replace its inside only.
constexpr std::array<std::string_view, 6> kModeLines{
    "   SELECT GAME MODE:   ", "                       ", "1 - ONE PLAYER         ",
    "2 - TWO PLAYERS        ", "                       ", "                       ",
};
// The box's corner is at row 11, column 9, so these lines start at row 12, column 10; the six of
// them end at row 17, just above the bottom frame.
constexpr int kModeFirstRow = kMenuBoxFirstRow + 1;
constexpr int kModeColumn = kMenuBoxColumn + 1;
constexpr int kNoticeColour = 15;

}  // namespace

void ask_game_mode(Services& services, GameOptions& options) {
  Text& text = services.text;
  print_box_lines(text, kModeFirstRow, kModeColumn, kModeLines);
  options.one_player = wait_for_key(services.keys, {"1", "2"}) == "1" ? 1.0f : 0.0f;
  text.clear_screen();
  text.set_text_colour(kNoticeColour);
  text.print_text("HILL 1 : POLAND", true);
  wait_for_space(services.keys);
}

void choose_game_mode(Services& services, GameState& state) {
  ask_game_mode(services, state.options);
  // Runs after the question, since the cup gets the chosen mode through state.options.
  start_cup(services, state, load_profiles);
}

}  // namespace framberg
