/*
 * Turns controller events into key presses by comparing each one with what is remembered of its
 * pad. handle_event finds the pad's record by instance id and passes button pushes to press_button
 * and left stick moves to move_stick, which update the record and give a key only on a change from
 * rest. open fills the record from the pad's present state, so it must run before that pad's
 * events can count.
 */
#include "hosts/sdl/sdl_gamepad.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace framberg {
namespace {

std::uint32_t button_bit(int button) { return std::uint32_t{1} << button; }

// The digit of the stick's direction, as the D-pad gives it, or 0 inside the push.
char stick_direction(int x, int y) {
  // The larger axis decides, not the distance from the centre: (12000, 12000) gives 0 though it
  // lies about 16970 out.
  if (std::max(std::abs(x), std::abs(y)) < kStickPush) return 0;
  // SDL's y grows downwards, so a negative y is up. A tie goes to the vertical: (20000, -20000)
  // gives '1'.
  if (std::abs(y) >= std::abs(x)) return y < 0 ? '1' : '3';
  return x > 0 ? '2' : '4';
}

}  // namespace

SdlGamepads::SdlGamepads() {
  // Without controller support the game is played from the keyboard as before.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
  // The controllers must be closed while the subsystem that owns them still runs.
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<KeyPress> SdlGamepads::handle_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here "which" is a device index; in the other controller events it is the instance id that
      // keys pads_.
      open(event.cdevice.which);
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto pad = pads_.find(event.cdevice.which); pad != pads_.end()) {
        SDL_GameControllerClose(pad->second.controller);
        pads_.erase(pad);
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const auto pad = pads_.find(event.cbutton.which);
      // The upper bound also keeps the shift in button_bit within the 32 bits of held.
      if (pad == pads_.end() || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) {
        return std::nullopt;
      }
      if (event.type == SDL_CONTROLLERBUTTONUP) {
        pad->second.held &= ~button_bit(event.cbutton.button);
        return std::nullopt;
      }
      return press_button(pad->second, event.cbutton.button);
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto pad = pads_.find(event.caxis.which);
      if (pad == pads_.end()) return std::nullopt;
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad->second.stick_x = event.caxis.value;
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad->second.stick_y = event.caxis.value;
      } else {
        return std::nullopt;
      }
      // An event carries one axis, so the direction is judged with the other axis's last known
      // value.
      return move_stick(pad->second);
    }
    default:
      return std::nullopt;
  }
}

void SdlGamepads::open(int device_index) {
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (controller == nullptr) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (pads_.contains(id)) {
    // SDL may announce a pad twice (once at start-up, once as it is found): keep one handle.
    SDL_GameControllerClose(controller);
    return;
  }
  Pad pad{controller};
  // Whatever is already held when the pad arrives counts only once let go and pushed again.
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
      pad.held |= button_bit(button);
    }
  }
  pad.stick_x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
  pad.stick_y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
  pad.stick_digit = stick_direction(pad.stick_x, pad.stick_y);
  pads_.emplace(id, pad);
}

std::optional<KeyPress> SdlGamepads::press_button(Pad& pad, int button) {
  if ((pad.held & button_bit(button)) != 0) return std::nullopt;
  pad.held |= button_bit(button);
  const auto entry = std::find_if(GamepadButtonTable.begin(), GamepadButtonTable.end(),
                                  [button](const GamepadButton& b) { return b.button == button; });
  if (entry == GamepadButtonTable.end()) return std::nullopt;
  return KeyPress{std::string(entry->key), entry->place_digit};
}

std::optional<KeyPress> SdlGamepads::move_stick(Pad& pad) {
  if (pad.stick_digit != 0) {
    // With x at 20000 the stick gives '2'; 10000 keeps it held, 7000 frees it, and 20000 then
    // gives '2' again. Swinging from right to up without passing through rest gives nothing.
    if (std::max(std::abs(pad.stick_x), std::abs(pad.stick_y)) < kStickRest) pad.stick_digit = 0;
    return std::nullopt;
  }
  pad.stick_digit = stick_direction(pad.stick_x, pad.stick_y);
  if (pad.stick_digit == 0) return std::nullopt;
  return KeyPress{{}, pad.stick_digit};
}

}  // namespace framberg
