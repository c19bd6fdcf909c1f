/*
 * Sorts key presses by key symbol and modifiers: those that switch the display, those that become
 * a game key at once, and the rest, which return nothing because their characters come as text
 * events.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/keyboard.h"

namespace framberg {

bool is_display_toggle(const SDL_KeyboardEvent& event) {
  const SDL_Keycode key = event.keysym.sym;
  const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

std::optional<std::string> key_without_text(const SDL_KeyboardEvent& event) {
  const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  switch (event.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_TAB:
      return "\t";
    // A plain C returns nothing here, so that it is not typed twice.
    case SDLK_c:
      if (ctrl) return "\x03";
      return std::nullopt;
    case SDLK_UP:
      return scan_code_key(72);
    case SDLK_LEFT:
      return scan_code_key(75);
    case SDLK_RIGHT:
      return scan_code_key(77);
    case SDLK_DOWN:
      return scan_code_key(80);
    case SDLK_F12:
      return scan_code_key(134);
    default:
      break;
  }
  // F1 to F10 are 59 to 68.
  if (event.keysym.sym >= SDLK_F1 && event.keysym.sym <= SDLK_F10) {
    // SDL numbers F1 to F10 consecutively, so the offset carries over: F3 gives 59 + 2 = 61.
    return scan_code_key(59 + (event.keysym.sym - SDLK_F1));
  }
  return std::nullopt;
}

}  // namespace framberg
