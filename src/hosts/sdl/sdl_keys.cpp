/*
 * Sorts one SDL key press for the host and keeps no state, so each answer rests on the event
 * alone. Three of the functions go by the key's meaning in the player's layout, while place_digit
 * goes by where the key sits on the board. The order of asking matters to a caller: Alt+Enter is a
 * display toggle, yet key_without_text also answers Enter for it, as it never looks at Alt.
 */
#include "hosts/sdl/sdl_keys.h"

#include "hosts/common/place_keys.h"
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
      // A plain c types text and comes as a text event, so answering it here too would deliver it
      // twice.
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
    // SDL numbers F1 to F6 in a row and the table starts at F1, so F3 gives index 2.
    return std::string(FunctionKeyTable[static_cast<std::size_t>(event.keysym.sym - SDLK_F1)]);
  }
  return std::nullopt;
}

// SDL's scan codes are the keys' USB usages, as the place keys name them.
static_assert(SDL_SCANCODE_1 == 0x1E && SDL_SCANCODE_0 == 0x27 && SDL_SCANCODE_KP_1 == 0x59 &&
              SDL_SCANCODE_KP_0 == 0x62);

char place_digit(const SDL_KeyboardEvent& event) {
  const auto mod = static_cast<unsigned>(event.keysym.mod);
  // The Shift, Ctrl, Alt and logo masks each cover the left and the right key.
  const PlaceModifiers held{.shift = (mod & KMOD_SHIFT) != 0,
                            .ctrl = (mod & KMOD_CTRL) != 0,
                            .alt = (mod & KMOD_ALT) != 0,
                            .alt_gr = (mod & KMOD_MODE) != 0,
                            .logo = (mod & KMOD_GUI) != 0};
  return place_digit_of(static_cast<int>(event.keysym.scancode), held);
}

}  // namespace framberg
