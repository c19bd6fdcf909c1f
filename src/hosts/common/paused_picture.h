#pragma once

#include "runtime/screen.h"

namespace framberg {

// What a paused window shows: the game's picture dimmed, with kPausedNotice over its middle on a
// black strip. A copy: the game's own screen, its palette and its text are left as they are.
Screen paused_picture(const Screen& screen);

inline constexpr const char* kPausedNotice = "Paused: any key goes on";

}  // namespace framberg
