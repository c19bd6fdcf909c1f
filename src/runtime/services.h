#pragma once

#include "runtime/files.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/sound.h"
#include "runtime/text.h"

namespace framberg {

// The screen, text, keyboard, sound and random services, wired to one host, and the files of
// the game's data folder.
struct Services {
  Services(Host& host_in, Files files_in);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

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
  Files files;
};

}  // namespace framberg
