// The window takes a key's place digit from its scan code by the place keys' table, which the
// page's keys.js keeps too: the number row without Shift or AltGr, the keypad with NumLock on or
// off and with Shift, neither with Ctrl, Alt or the logo key.
#include "hosts/common/place_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "hosts/sdl/sdl_keys.h"

namespace framberg::test {
namespace {

char window_place(SDL_Scancode code, Uint16 mod) {
  SDL_KeyboardEvent event{};
  event.keysym.scancode = code;
  event.keysym.mod = mod;
  return place_digit(event);
}

TEST(PlaceKeysTest, TheWindowReadsEachPlaceKeyByItsScanCode) {
  for (const PlaceKey& key : PlaceKeyTable) {
    const auto code = static_cast<SDL_Scancode>(key.usb_usage);
    const std::string name(key.code);
    EXPECT_EQ(window_place(code, KMOD_NONE), key.digit) << name;
    EXPECT_EQ(window_place(code, KMOD_NUM), key.digit) << name;
    EXPECT_EQ(window_place(code, KMOD_LSHIFT), key.number_row ? 0 : key.digit) << name;
    EXPECT_EQ(window_place(code, KMOD_MODE), key.number_row ? 0 : key.digit) << name;
    for (const Uint16 chord : {KMOD_LCTRL, KMOD_RALT, KMOD_LGUI}) {
      EXPECT_EQ(window_place(code, chord), 0) << name << " with " << chord;
    }
  }
  EXPECT_EQ(window_place(SDL_SCANCODE_A, KMOD_NONE), 0);
  EXPECT_EQ(window_place(SDL_SCANCODE_KP_PERIOD, KMOD_NONE), 0);
}

}  // namespace
}  // namespace framberg::test
