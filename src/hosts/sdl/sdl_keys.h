#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "hosts/common/window_settings.h"

namespace framberg {

// Alt+Enter and F11 switch between full screen and a window; they never reach the game.
bool is_display_toggle(const SDL_KeyboardEvent& event);

// F7 to the next scale, F8 mute on or off, F9 and F10 the volume down and up: keys the game
// reads nowhere and that type no text, so that none is taken from it. They never reach the game.
HostKey host_key(const SDL_KeyboardEvent& event);

// The game's key for a key press that sends no text (Enter, Backspace, Esc, Tab, Ctrl+C, arrows,
// function keys); nothing for the others, whose characters come as text input.
std::optional<std::string> key_without_text(const SDL_KeyboardEvent& event);

// The digit printed on a number-row key pressed without Shift, Ctrl, Alt, AltGr or the logo key,
// or on a keypad digit key pressed without Ctrl, Alt or the logo key; 0 for any other press. It
// goes with the press as its place digit when the text typed is not a digit (& é " ' on a
// French layout, nothing from the keypad with NumLock off), so that the menus take it.
char place_digit(const SDL_KeyboardEvent& event);

}  // namespace framberg
