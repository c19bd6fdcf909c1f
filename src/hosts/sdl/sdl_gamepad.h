#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "runtime/key_codes.h"
#include "runtime/keyboard.h"

namespace framberg {

// One pad button and the key press it stands for: a key the game reads, or only a menu digit
// (place_digit), which typed text never sees.
struct GamepadButton {
  SDL_GameControllerButton button;
  std::string_view key;
  char place_digit;
};

// The buttons as a player learns them: A or Start goes on (SPACE: take off, accept the jump),
// B or Back is ESC (abandon the jump), X is R (see the replay), the D-pad chooses menu entries
// 1 to 4 clockwise from the top, and the shoulder buttons are , and . (the colour picker).
inline constexpr std::array<GamepadButton, 11> GamepadButtonTable{{
    {SDL_CONTROLLER_BUTTON_A, kKeySpace, 0},
    {SDL_CONTROLLER_BUTTON_START, kKeySpace, 0},
    {SDL_CONTROLLER_BUTTON_B, kKeyEscape, 0},
    {SDL_CONTROLLER_BUTTON_BACK, kKeyEscape, 0},
    {SDL_CONTROLLER_BUTTON_X, "r", 0},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "", '1'},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "", '2'},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "", '3'},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "", '4'},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ",", 0},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ".", 0},
}};

// The left stick pushed past this far (of 32767) counts as the D-pad direction it points to...
inline constexpr int kStickPush = 16384;
// ...and only back inside this far may it count again, so a stick resting near the edge of the
// push does not chatter.
inline constexpr int kStickRest = 8000;

// The game controllers plugged in, read as key presses. Pads come and go while the game runs
// and every one counts. Only a fresh push gives a key: holding, repeats, letting go and a pad
// pulled out while held give none.
class SdlGamepads {
 public:
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Takes any event: a pad plugged in is opened, one pulled out is closed, and a push gives
  // the key press it stands for. Other events give nothing.
  std::optional<KeyPress> handle_event(const SDL_Event& event);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    // One bit per SDL_GameControllerButton that is down.
    std::uint32_t held = 0;
    int stick_x = 0;
    int stick_y = 0;
    // The digit the stick gave and still holds; 0 while it rests.
    char stick_digit = 0;
  };

  void open(int device_index);
  static std::optional<KeyPress> press_button(Pad& pad, int button);
  static std::optional<KeyPress> move_stick(Pad& pad);

  bool subsystem_ = false;
  std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace framberg
