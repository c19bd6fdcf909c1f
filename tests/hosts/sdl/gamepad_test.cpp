#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_gamepad.h"
#include "runtime/key_codes.h"
#include "virtual_pad.h"

namespace framberg::test {
namespace {

// The pads as the window host reads them, without a window: SDL's events straight into
// SdlGamepads, every key press it gives collected.
class GamepadTest : public ::testing::Test {
 protected:
  std::vector<KeyPress> settle() {
    std::vector<KeyPress> presses;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (auto press = pads.handle_event(event)) presses.push_back(*press);
    }
    return presses;
  }
  SdlGamepads pads;
};

std::string shown(const std::vector<KeyPress>& presses) {
  std::string text;
  for (const KeyPress& press : presses) {
    text += "[" + press.key + (press.place_digit != 0 ? std::string("#") + press.place_digit : "") +
            "]";
  }
  return text;
}

TEST_F(GamepadTest, EachButtonGivesItsKeyOncePerPush) {
  struct Case {
    SDL_GameControllerButton button;
    std::string key;
    char place_digit;
  };
  const std::vector<Case> cases = {
      {SDL_CONTROLLER_BUTTON_A, std::string(kKeySpace), 0},
      {SDL_CONTROLLER_BUTTON_START, std::string(kKeySpace), 0},
      {SDL_CONTROLLER_BUTTON_B, std::string(kKeyEscape), 0},
      {SDL_CONTROLLER_BUTTON_BACK, std::string(kKeyEscape), 0},
      {SDL_CONTROLLER_BUTTON_X, "r", 0},
      // Menu digits only: typed names never get them.
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "", '1'},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "", '2'},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "", '3'},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "", '4'},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ",", 0},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ".", 0},
  };
  VirtualPad pad;
  ASSERT_TRUE(pad.attached());
  settle();
  ASSERT_TRUE(pad.opened_by_game());
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    pad.set_button(c.button, true);
    const std::vector<KeyPress> pushed = settle();
    ASSERT_EQ(pushed.size(), 1u) << shown(pushed);
    EXPECT_EQ(pushed[0].key, c.key);
    EXPECT_EQ(pushed[0].place_digit, c.place_digit);
    // Held, and let go: nothing more.
    EXPECT_EQ(shown(settle()), "");
    pad.set_button(c.button, false);
    EXPECT_EQ(shown(settle()), "");
    pad.set_button(c.button, true);
    EXPECT_EQ(settle().size(), 1u) << "pushed again";
    pad.set_button(c.button, false);
    settle();
  }
  // The buttons the game has no use for, and the other stick and the triggers, give nothing.
  for (const auto button : {SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_GUIDE,
                            SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK}) {
    pad.set_button(button, true);
    EXPECT_EQ(shown(settle()), "") << SDL_GameControllerGetStringForButton(button);
    pad.set_button(button, false);
    settle();
  }
  for (const auto axis : {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY,
                          SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
    pad.set_axis(axis, 32767);
    EXPECT_EQ(shown(settle()), "") << SDL_GameControllerGetStringForAxis(axis);
    pad.set_axis(axis, 0);
    settle();
  }
}

TEST_F(GamepadTest, LeftStickIsTheDpadWithADeadZoneAndNoChatter) {
  struct Step {
    int x, y;
    std::string gives;
  };
  const std::vector<Step> steps = {
      {6000, 0, ""},        // resting off centre
      {0, -20000, "[#1]"},  // up
      {0, -12000, ""},      // eased back, still out of the rest
      {0, -20000, ""},      // out again: the same push
      {0, -30000, ""},      // further out
      {2000, -3000, ""},    // back in the rest
      {25000, 0, "[#2]"},   // right
      {25000, 20000, ""},   // rolled on to down without coming back
      {0, 0, ""},           // let go
      {0, 32767, "[#3]"},   // down
      {0, 0, ""},           // let go
      {-32768, 0, "[#4]"},  // left
      {0, 0, ""},           // let go
  };
  VirtualPad pad;
  settle();
  for (const Step& step : steps) {
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, step.x);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, step.y);
    EXPECT_EQ(shown(settle()), step.gives) << "stick at " << step.x << ", " << step.y;
  }
}

TEST_F(GamepadTest, PadsComeAndGoAndAPadPulledOutWhileHeldGivesNothing) {
  auto first = std::make_unique<VirtualPad>();
  VirtualPad second;
  settle();
  first->set_button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_EQ(shown(settle()), "[ ]");
  first->set_axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_EQ(shown(settle()), "[#4]");
  // SDL lets go of everything the pad held as it goes: no key for that.
  first->detach();
  EXPECT_EQ(shown(settle()), "");
  second.set_button(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_EQ(shown(settle()), "[\x1b]") << "the other pad still counts";
  // One plugged in now counts at once.
  VirtualPad third;
  settle();
  third.set_button(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(shown(settle()), "[r]");
}

}  // namespace
}  // namespace framberg::test
