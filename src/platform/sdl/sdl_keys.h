#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace framberg {

// Alt+Enter and F11 switch between full screen and a window; they never reach the game.
bool is_display_toggle(const SDL_KeyboardEvent& event);

// The game's key for a key press that sends no text (Enter, Backspace, Esc, Tab, Ctrl+C, arrows,
// function keys); nothing for the others, whose characters come as text input.
std::optional<std::string> key_without_text(const SDL_KeyboardEvent& event);

}  // namespace framberg
