/*
 * Shows one player's settings box in a loop and opens the name prompt or the colour picker from
 * it. Each of these changes the caller's profile in memory and then writes the new value to that
 * player's file. The player number must be 1 or 2, since player - 1 indexes the file table.
 */
#include "shell/player_settings.h"

#include <string_view>

#include "game/player_profile.h"
#include "runtime/key_codes.h"
#include "runtime/key_wait.h"
#include "runtime/line_input.h"
#include "runtime/number_format.h"
#include "runtime/services.h"
#include "shell/main_menu.h"
#include "shell/profile_files.h"

namespace framberg {
namespace {

constexpr int kPromptColour = 7;
constexpr int kColourChoices = static_cast<int>(SuitColourTable.size());

// The array is returned by value, and its views point at string literals and constants, so they
// stay valid after the call.
std::array<std::string_view, 8> settings_box(int player) {
  return {
      kMenuBoxTop,
      player == 1 ? "\xB3  PLAYER ONE SETTINGS: \xB3" : "\xB3  PLAYER TWO SETTINGS: \xB3",
      "\xB3                       \xB3",
      "\xB3"
      "1 - ENTER NAME         "
      "\xB3",
      "\xB3"
      "2 - CHANGE SUIT COLOUR "
      "\xB3",
      "\xB3"
      "3 - BACK TO MAIN MENU  "
      "\xB3",
      "\xB3                       \xB3",
      kMenuBoxBottom,
  };
}

void enter_name(Services& services, PlayerProfile& profile, int player) {
  Text& text = services.text;
  text.clear_screen();
  text.set_text_colour(kPromptColour);
  profile.name = input_line(text, services.keys,
                            player == 1 ? "ENTER PLAYER ONE NAME: " : "ENTER TWO PLAYER NAME: ");
  services.files.write_text_file(ProfileFileTable[player - 1].name_written, profile.name);
}

void pick_suit_colour(Services& services, PlayerProfile& profile, int player) {
  Text& text = services.text;
  // The picker starts at choice 1, colour 40, whatever colour the profile held, and SPACE is its
  // one way out.
  int colour_choice = 1;
  text.clear_screen();
  text.set_text_colour(kPromptColour);
  text.print_text("SELECT SUIT COLOR:", true);
  text.locate_text(20, 1);
  text.print_text("< > FOR CHANGE COLOR", true);
  text.locate_text(22, 1);
  text.print_text("SPACE FOR SELECT", true);
  for (;;) {
    // The profile in memory follows each step; the file waits for SPACE. The choice runs from 1 to
    // 6, hence the - 1.
    profile.suit_colour = SuitColourTable[colour_choice - 1];
    services.screen.fill_box(10, 10, 50, 50, profile.suit_colour);
    const std::string key = services.keys.poll_key();
    // The screen names "<" and ">"; "," and "." are the same keys without Shift on many layouts.
    if (key == "," || key == "<") {
      // Wraps round at both ends: from 1 back to 6 here, from 6 on to 1 below, so the table index
      // stays within 0..5.
      colour_choice = colour_choice == 1 ? kColourChoices : colour_choice - 1;
    } else if (key == "." || key == ">") {
      colour_choice = colour_choice == kColourChoices ? 1 : colour_choice + 1;
    } else if (key == kKeySpace) {
      break;
    }
  }
  // The text is renewed before the write because it is what goes into the file, and so it keeps
  // matching the number.
  profile.suit_colour_text = number_text(profile.suit_colour);
  services.files.write_text_file(ProfileFileTable[player - 1].suit, profile.suit_colour_text);
}

}  // namespace

void player_settings(Services& services, PlayerProfile& profile, int player) {
  for (;;) {
    // Painted afresh on each round, because both sub-screens clear the screen.
    paint_menu_stripes(services.screen);
    services.text.set_text_colour(kMenuBoxColour);
    print_box_lines(services.text, kMenuBoxFirstRow, kMenuBoxColumn, settings_box(player));
    const std::string key = wait_for_key(services.keys, {"1", "2", "3"});
    if (key == "1") {
      enter_name(services, profile, player);
    } else if (key == "2") {
      pick_suit_colour(services, profile, player);
    } else {
      return;
    }
  }
}

}  // namespace framberg
