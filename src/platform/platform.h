#pragma once

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace framberg {

// The screen, text, keyboard, sound and random services, wired to one host.
struct Platform {
  explicit Platform(Host& host_in);
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Switches the display on: every pixel 0, the default palette, cursor at row 1, column 1,
  // text colour 15.
  void open_screen();
  void seed_random() { random.seed_random(host.time_of_day()); }

  Host& host;
  Screen screen;
  Text text;
  Keyboard keys;
  Sound sound;
  Random random;
};

}  // namespace framberg
