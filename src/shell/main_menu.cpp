/*
 * Draws the main menu and turns the key pressed into a MenuChoice. The stripes and the box printer
 * are separate functions because other menu screens draw with them too.
 */
#include "shell/main_menu.h"

#include "runtime/key_codes.h"
#include "runtime/key_wait.h"
#include "runtime/services.h"

namespace framberg {
namespace {

// The literals are split after B3 because a hex escape takes in every hex digit that follows:
// joined to "1 - START CUP", it would read as B31.
constexpr std::array<std::string_view, 8> kMainMenuBox{
    kMenuBoxTop,
    "\xB3"
    "       MAIN MENU:      "
    "\xB3",
    "\xB3"
    "                       "
    "\xB3",
    "\xB3"
    "1 - START CUP          "
    "\xB3",
    "\xB3"
    "2 - PLAYER ONE SETTINGS"
    "\xB3",
    "\xB3"
    "3 - PLAYER TWO SETTINGS"
    "\xB3",
    "\xB3"
    "4 - QUIT               "
    "\xB3",
    kMenuBoxBottom,
};

}  // namespace

void paint_menu_stripes(Screen& screen) { screen.tile_fill(0, 0, MenuTile, kMenuStripeBorder); }

void print_box_lines(Text& text, int first_row, int column,
                     std::span<const std::string_view> lines) {
  int row = first_row;
  for (std::string_view line : lines) {
    text.locate_text(static_cast<float>(row++), static_cast<float>(column));
    text.print_text(line, true);
  }
}

MenuChoice main_menu(Services& services) {
  // The stripes come first, as they would paint over the box.
  paint_menu_stripes(services.screen);
  services.text.set_text_colour(kMenuBoxColour);
  print_box_lines(services.text, kMenuBoxFirstRow, kMenuBoxColumn, kMainMenuBox);
  const std::string key = wait_for_key(services.keys, {kKeyCtrlC, "1", "2", "3", "4"});
  if (key == "1") return MenuChoice::start_cup;
  if (key == "2") return MenuChoice::player_one_settings;
  if (key == "3") return MenuChoice::player_two_settings;
  if (key == "4") return MenuChoice::quit;
  // Of the five keys waited for, just Ctrl+C is left here.
  return MenuChoice::enter_code;
}

}  // namespace framberg
