#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace framberg {

struct Services;
class Screen;
class Text;

// The stripes behind every menu: screen row y takes colour MenuTile[y mod 8].
inline constexpr std::array<std::uint8_t, 8> MenuTile{235, 245, 32, 245, 235, 225, 215, 205};
inline constexpr int kMenuStripeBorder = 5;
inline constexpr int kMenuBoxColour = 11;
inline constexpr int kMenuBoxColumn = 9;
inline constexpr int kMenuBoxFirstRow = 11;
// The frame lines above and below the box's six lines, in code page 437: corners DA, BF, C0, D9
// and C4 across; the lines between begin and end with B3.
inline constexpr std::string_view kMenuBoxTop =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xBF";
inline constexpr std::string_view kMenuBoxBottom =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xD9";

enum class MenuChoice { start_cup, player_one_settings, player_two_settings, enter_code, quit };

// Paints the stripes from the top-left corner over whatever the screen shows.
void paint_menu_stripes(Screen& screen);
// Prints one line per row from first_row down, each at the given column with a line end.
void print_box_lines(Text& text, int first_row, int column,
                     std::span<const std::string_view> lines);
// Draws the menu and waits for one of its keys.
MenuChoice main_menu(Services& services);

}  // namespace framberg
