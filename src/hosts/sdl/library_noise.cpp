/*
 * Keeps two libraries that SDL may use from printing errors of their own: one gets a silent error
 * handler, the other is checked for a way to connect before it is tried.
 */
#include "hosts/sdl/library_noise.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace framberg {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void keep_quiet(const char*, int, const char*, int, const char*, ...) {}

// Unset and empty variables both read as empty.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

void quiet_sound_library() {
  // Never closed: SDL uses the same library for as long as the game runs.
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (library == nullptr) return;
  const auto set_handler =
      reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
  if (set_handler != nullptr) set_handler(&keep_quiet);
}

bool wayland_reachable() {
  // A relative WAYLAND_DISPLAY such as wayland-0 is not enough alone; it needs an absolute
  // XDG_RUNTIME_DIR.
  return !environment("WAYLAND_SOCKET").empty() ||
         environment("WAYLAND_DISPLAY").starts_with('/') ||
         environment("XDG_RUNTIME_DIR").starts_with('/');
}

}  // namespace framberg
