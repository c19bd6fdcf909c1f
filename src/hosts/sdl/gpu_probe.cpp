#include "hosts/sdl/gpu_probe.h"

#include <SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace framberg {
namespace {

// A GPU this process can draw with: a DRM render node it may open.
bool render_node_usable() {
  DIR* folder = opendir("/dev/dri");
  if (folder == nullptr) return false;
  bool usable = false;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.rfind("renderD", 0) == 0 && access(("/dev/dri/" + name).c_str(), R_OK | W_OK) == 0) {
      usable = true;
      break;
    }
  }
  closedir(folder);
  return usable;
}

// Whether the X server lets its clients render on the GPU (DRI3 or DRI2). Xvfb, Xvnc and
// displays across the network offer neither, and GL there is Mesa's software renderer. Xlib is
// asked through SDL's own copy of it, so the game needs no link to it.
bool x_server_renders_direct(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
  bool direct = false;
  for (const char* extension : {"DRI3", "DRI2"}) {
    int opcode = 0, event = 0, error = 0;
    if (query != nullptr && query(info.info.x11.display, extension, &opcode, &event, &error)) {
      direct = true;
      break;
    }
  }
  SDL_UnloadObject(xlib);
  return direct;
}

}  // namespace

bool gpu_can_draw(SDL_Window* window) {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return render_node_usable() && (driver != "x11" || x_server_renders_direct(window));
}

}  // namespace framberg
