#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <utility>

#include "hosts/common/window_settings.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_display.h"

namespace framberg {

// The settings the player changes around the game while playing: acts on the host keys for the
// volume, mute and scale, names the new setting in the window's title for a moment, and hands
// every change on to be kept, at most once a second (a window being dragged to a new size sends
// many), and at the end.
class SettingsControl {
 public:
  // Given what the run started with and what it has now; never throws.
  using Keep = std::function<void(const WindowSettings& start, const WindowSettings& now)>;

  SettingsControl(const WindowSettings& start, Keep keep)
      : start_(start), now_(start), keep_(std::move(keep)) {}

  const WindowSettings& settings() const { return now_; }
  // The window opened: the windowed size it chose is where the run starts.
  void opened(const SdlDisplay& display);
  // Acts on a host key and says so in the title: true when it was one. `title` is what the
  // title says now; while paused the notice stays until the pause ends.
  bool key_down(const SDL_KeyboardEvent& event, SdlDisplay& display, SdlAudio& audio,
                const char* title, bool paused);
  // Full screen switched or the window resized.
  void display_changed() { changed_ = true; }
  // At each look at the events: the title back after a notice, changes handed on when due.
  void tick(SdlDisplay& display, const char* title);
  // Hands on what changed since the last time, however recent that was.
  void flush(const SdlDisplay& display);

 private:
  void hand_on(const SdlDisplay& display);

  WindowSettings start_;
  WindowSettings now_;
  Keep keep_;
  bool changed_ = false;
  WindowSettings kept_;
  bool any_kept_ = false;
  std::uint64_t kept_at_ms_ = 0;
  // When the title goes back after a notice; 0: it shows no notice.
  std::uint64_t notice_until_ms_ = 0;
};

}  // namespace framberg
