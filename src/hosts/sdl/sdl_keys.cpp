#include "hosts/sdl/sdl_keys.h"

#include "runtime/key_codes.h"

namespace framberg {

bool is_display_toggle(const SDL_KeyboardEvent& event) {
  const SDL_Keycode key = event.keysym.sym;
  const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
  return key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER));
}

HostKey host_key(const SDL_KeyboardEvent& event) {
  switch (event.keysym.sym) {
    case SDLK_F7:
      return HostKey::scale;
    case SDLK_F8:
      return HostKey::mute;
    case SDLK_F9:
      return HostKey::volume_down;
    case SDLK_F10:
      return HostKey::volume_up;
    default:
      return HostKey::none;
  }
}

std::optional<std::string> key_without_text(const SDL_KeyboardEvent& event) {
  const bool ctrl = (event.keysym.mod & KMOD_CTRL) != 0;
  switch (event.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return std::string(kKeyEnter);
    case SDLK_BACKSPACE:
      return std::string(kKeyBackspace);
    case SDLK_ESCAPE:
      return std::string(kKeyEscape);
    case SDLK_TAB:
      return std::string(kKeyTab);
    case SDLK_c:
      if (ctrl) return std::string(kKeyCtrlC);
      return std::nullopt;
    case SDLK_UP:
      return std::string(kKeyUp);
    case SDLK_LEFT:
      return std::string(kKeyLeft);
    case SDLK_RIGHT:
      return std::string(kKeyRight);
    case SDLK_DOWN:
      return std::string(kKeyDown);
    case SDLK_F12:
      return std::string(FunctionKeyTable[11]);
    default:
      break;
  }
  // F7 to F11 never get here: they are the host's.
  if (event.keysym.sym >= SDLK_F1 && event.keysym.sym <= SDLK_F6) {
    return std::string(FunctionKeyTable[static_cast<std::size_t>(event.keysym.sym - SDLK_F1)]);
  }
  return std::nullopt;
}

char place_digit(const SDL_KeyboardEvent& event) {
  const SDL_Scancode code = event.keysym.scancode;
  const auto mod = static_cast<unsigned>(event.keysym.mod);
  const unsigned chords = KMOD_CTRL | KMOD_ALT | KMOD_GUI;
  // The scan codes run 1..9 then 0, on the number row and on the keypad alike.
  const auto digit_from = [code](SDL_Scancode one) {
    const int place = static_cast<int>(code) - static_cast<int>(one);
    return static_cast<char>(place == 9 ? '0' : '1' + place);
  };
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) {
    // With Shift the number row types the layout's other signs (digits on a French layout).
    if ((mod & (chords | KMOD_SHIFT | KMOD_MODE)) != 0) return 0;
    return digit_from(SDL_SCANCODE_1);
  }
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) {
    if ((mod & chords) != 0) return 0;
    return digit_from(SDL_SCANCODE_KP_1);
  }
  return 0;
}

}  // namespace framberg
