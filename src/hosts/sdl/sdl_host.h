#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "hosts/common/real_clock_host.h"
#include "hosts/common/window_icon.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_display.h"
#include "hosts/sdl/sdl_gamepad.h"
#include "hosts/sdl/settings_control.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"

namespace framberg {

// The host of the real game: a window, the keyboard, the game controllers, the sound device and
// the wall clock, as the hooks of a RealClockHost. The game's waits and polls are where the window
// is shown and the keys are gathered.
class SdlHost : public RealClockHost {
 public:
  explicit SdlHost(const DisplaySettings& display_settings = {});
  // Starting as `settings` say; the settings the player changes while playing go to `keep`.
  SdlHost(const WindowSettings& settings, SettingsControl::Keep keep);
  ~SdlHost() override;

  bool display_open() const { return display_ != nullptr; }
  // The window's icon, from the window's opening on.
  void set_icon(WindowIcon icon) { icon_ = std::move(icon); }
  // Tells the player `text` in a message box of the desktop's over the window, and returns once
  // they have answered it; false at once where no window is open or no desktop shows one.
  bool show_message(const char* title, const std::string& text) {
    return display_ != nullptr && display_->show_message(title, text);
  }

 private:
  std::int64_t real_ns() override;
  void sleep_until(std::int64_t real_ns) override;
  void rest_until(std::int64_t real_ns) override;
  // Moves waiting events on: keys to the game, window changes into the display. Throws
  // QuitRequested when the window is closed.
  void pump_input() override;
  void show_display() override;
  bool can_present() const override;
  bool differs_from_shown(const Screen& screen) const override;
  void present(const Screen& screen) override;
  void play_sound(const SoundItem& item) override;
  void stop_sound() override;
  TimeOfDay real_time_of_day() override;

  void handle_event(const SDL_Event& event);
  void handle_key_down(const SDL_KeyboardEvent& event);
  void handle_text(const char* text);
  // Holds the game where it is until a key press (swallowed) or the window's focus comes back:
  // the clock stands still and the sound waits. Only a closed window ends it.
  void hold_paused();
  // Delivers a press with a place digit whose text did not follow it: it typed nothing.
  void deliver_pending_press();

  const std::chrono::steady_clock::time_point start_;
  SdlAudio audio_;
  // The place digit of the last key press, until the text it typed (if any) is known: SDL sends
  // the text as an event of its own right after the press.
  char pending_place_digit_ = 0;
  const DisplaySettings display_settings_;
  WindowIcon icon_;
  // The host keys for the volume, mute and scale, and the settings' changes handed on.
  SettingsControl controls_;
  std::unique_ptr<SdlDisplay> display_;
  // Opened with the display; closed before it.
  std::unique_ptr<SdlGamepads> gamepads_;
  // The wall-clock time spent paused so far: the game's clock leaves it out.
  std::int64_t paused_ns_ = 0;
};

}  // namespace framberg
