#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/common/picture_fit.h"

namespace framberg {

// The window's pixels handed to a Wayland compositor in shared memory, for where SDL's Wayland
// driver has no window surface (no GPU may be used): a GL renderer there would be Mesa's
// software one, many times the cost. Two buffers of the window's size take turns on SDL's own
// surface; each takes only what changed since it was last shown, and the compositor is told
// only of the parts that changed.
class WaylandCanvas {
 public:
  // Nullptr where the window is not on Wayland or shared memory cannot be had.
  static std::unique_ptr<WaylandCanvas> open(SDL_Window* window);
  ~WaylandCanvas();
  WaylandCanvas(const WaylandCanvas&) = delete;
  WaylandCanvas& operator=(const WaylandCanvas&) = delete;

  // Shows `pixels` (width x height, row after row) where `changed` says they differ from what
  // was shown last, or all of them when the size is new. False when the compositor holds both
  // buffers still or a new buffer cannot be had: then nothing is shown yet, and the next call,
  // with or without changes, shows these as well.
  bool show(const std::uint32_t* pixels, int width, int height,
            const std::vector<PictureRect>& changed);

 private:
  struct Connection;
  explicit WaylandCanvas(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
};

}  // namespace framberg
