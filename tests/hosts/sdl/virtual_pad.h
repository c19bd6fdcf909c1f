#pragma once

// A game controller made by SDL itself in this process, its buttons and stick set by the test.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

namespace framberg::test {

class VirtualPad {
 public:
  // Needs SDL's controller support started (SdlGamepads does that).
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    if (index < 0) return;
    joystick_ = SDL_JoystickOpen(index);
    id_ = SDL_JoystickInstanceID(joystick_);
    // The controller mapping SDL made for it says which of its buttons and axes is which.
    if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
      for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const SDL_GameControllerButtonBind bind = SDL_GameControllerGetBindForButton(
            controller, static_cast<SDL_GameControllerButton>(b));
        buttons_[b] = bind.bindType == SDL_CONTROLLER_BINDTYPE_BUTTON ? bind.value.button : -1;
      }
      for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const SDL_GameControllerButtonBind bind =
            SDL_GameControllerGetBindForAxis(controller, static_cast<SDL_GameControllerAxis>(a));
        axes_[a] = bind.bindType == SDL_CONTROLLER_BINDTYPE_AXIS ? bind.value.axis : -1;
      }
      SDL_GameControllerClose(controller);
    }
  }
  ~VirtualPad() { detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  SDL_JoystickID id() const { return id_; }
  bool attached() const { return joystick_ != nullptr; }
  // The game has opened it as a controller.
  bool opened_by_game() const { return SDL_GameControllerFromInstanceID(id_) != nullptr; }

  // Seen at SDL's next look at the joysticks (an event pump); may be called from any thread.
  void set_button(SDL_GameControllerButton button, bool down) {
    ASSERT_GE(buttons_[button], 0) << "button " << button << " has no mapping";
    SDL_JoystickSetVirtualButton(joystick_, buttons_[button], down ? 1 : 0);
  }
  void set_axis(SDL_GameControllerAxis axis, int value) {
    ASSERT_GE(axes_[axis], 0) << "axis " << axis << " has no mapping";
    SDL_JoystickSetVirtualAxis(joystick_, axes_[axis], static_cast<Sint16>(value));
  }
  // Pulled out, whatever is held.
  void detach() {
    if (joystick_ == nullptr) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
  std::array<int, SDL_CONTROLLER_BUTTON_MAX> buttons_{};
  std::array<int, SDL_CONTROLLER_AXIS_MAX> axes_{};
};

}  // namespace framberg::test
