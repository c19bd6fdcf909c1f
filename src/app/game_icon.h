#pragma once

#include "hosts/common/window_icon.h"

namespace framberg {

// The game's icon is a square of this many screen pixels around the jumper; every size of it is
// a whole multiple.
inline constexpr int kIconScreenSide = 16;

// The jumper in its crouch at the top of the in-run, as the player sees it before the start,
// drawn with the game's own code and scaled up to `side` pixels square (a multiple of
// kIconScreenSide), opaque: the one picture behind the package's icons and the window's.
WindowIcon game_icon(int side);

}  // namespace framberg
