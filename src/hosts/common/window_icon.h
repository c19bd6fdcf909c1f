#pragma once

#include <cstdint>
#include <vector>

namespace framberg {

// A square picture for the window's title bar and the desktop's list of windows: `side` rows of
// `side` pixels from the top, each 0xAARRGGBB. The main draws it; the host hands it to the
// desktop.
struct WindowIcon {
  int side = 0;
  std::vector<std::uint32_t> pixels;
};

}  // namespace framberg
