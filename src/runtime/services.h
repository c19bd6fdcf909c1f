#pragma once

#include "runtime/cup_results.h"
#include "runtime/files.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "runtime/random.h"
#include "runtime/screen.h"
#include "runtime/sound.h"
#include "runtime/text.h"

namespace framberg {

// The screen, text, keyboard, sound and random services, wired to one host, and the files of
// the game's data folder; and where the cup reports its scoring.
struct Services {
  Services(Host& host_in, Files files_in);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Switches the display on: every pixel 0, the default palette, cursor at row 1, column 1,
  // text colour 15.
  void open_screen();
  // Seeds from the time of day, and tells which one it was.
  TimeOfDay seed_random() {
    const TimeOfDay now = host.time_of_day();
    random.seed_random(now);
    return now;
  }

  Host& host;
  Screen screen;
  Text text;
  Keyboard keys;
  Sound sound;
  Random random;
  Files files;
  CupResults results;
};

}  // namespace framberg
