#pragma once

#include <SDL.h>

namespace framberg {

// Whether the window's pictures can be drawn on a real GPU: a DRM render node this process may
// open and, under X, a server that lets its clients render on it. Where it cannot, GL would be a
// software renderer, slower than scaling the picture here.
bool gpu_can_draw(SDL_Window* window);

}  // namespace framberg
