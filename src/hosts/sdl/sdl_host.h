#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_display.h"
#include "hosts/sdl/sdl_gamepad.h"
#include "hosts/sdl/settings_control.h"
#include "runtime/host.h"
#include "runtime/keyboard.h"
#include "session/session_keys.h"
#include "session/session_timeline.h"

namespace framberg {

// The host of the real game: a window, the keyboard, the sound device and the wall clock. The
// game's waits and polls are where the window is shown and the keys are gathered.
class SdlHost : public Host {
 public:
  explicit SdlHost(const DisplaySettings& display_settings = {});
  // Starting as `settings` say; the settings the player changes while playing go to `keep`.
  SdlHost(const WindowSettings& settings, SettingsControl::Keep keep);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void attach(const Screen& screen, Keyboard& keys) override;
  void open_display() override;
  std::int64_t now_ns() override;
  void wait_until(std::int64_t t_ns) override;
  void poll_events() override;
  void idle() override;
  void queue_sound(const SoundItem& item) override;
  void silence_sound() override;
  TimeOfDay time_of_day() override;
  void on_print(int row, int column, int colour, std::string_view text) override;

  bool display_open() const { return display_ != nullptr; }
  // Recording or playing a session: from now on the game runs on the clock framberg-headless
  // keeps, followed in real time, and takes its keys from these (SessionTimeline). Call before
  // the game starts.
  void use_session(SessionKeys keys);
  // Each print_text as it is made, at the game's time.
  void on_each_print(std::function<void(const PrintRecord&)> sink) {
    print_sink_ = std::move(sink);
  }

 private:
  enum class Moment { in_wait, in_poll };
  // Moves waiting events on: keys into the key buffer, window changes into the display. Throws
  // QuitRequested when the window is closed.
  void pump_events();
  void handle_event(const SDL_Event& event);
  void handle_key_down(const SDL_KeyboardEvent& event);
  void handle_text(const char* text);
  // Holds the game where it is until a key press (swallowed) or the window's focus comes back:
  // the clock stands still and the sound waits. Only a closed window ends it.
  void hold_paused();
  // Delivers a press with a place digit whose text did not follow it: it typed nothing.
  void deliver_pending_press();
  // Shows the screen if it changed and a frame is due: in a wait only with time to spare, so the
  // wait still ends on time; at a poll when no waits pace the game or the picture grows old.
  void present_if_due(Moment moment, std::int64_t time_left_ns);
  void present();
  // The wall clock less the time spent paused: what the window's pacing follows.
  std::int64_t real_ns() const;
  // A key press from the window, to the game or to the session.
  void push_press(KeyPress press);
  // The idle of a key loop, on the wall clock.
  void rest_idle();

  const std::chrono::steady_clock::time_point start_;
  SdlAudio audio_;
  const Screen* screen_ = nullptr;
  Keyboard* keys_ = nullptr;
  // The place digit of the last key press, until the text it typed (if any) is known: SDL sends
  // the text as an event of its own right after the press.
  char pending_place_digit_ = 0;
  const DisplaySettings display_settings_;
  // The host keys for the volume, mute and scale, and the settings' changes handed on.
  SettingsControl controls_;
  std::unique_ptr<SdlDisplay> display_;
  // Opened with the display; closed before it.
  std::unique_ptr<SdlGamepads> gamepads_;
  std::int64_t last_present_ns_ = 0;
  std::int64_t present_cost_ns_ = 0;
  std::int64_t last_wait_end_ns_ = 0;
  // idle() calls since the last wait: the game is spinning in a key loop.
  int idle_streak_ = 0;
  // The wall-clock time spent paused so far: the game's clock leaves it out.
  std::int64_t paused_ns_ = 0;
  // Only while a session is recorded or played.
  std::optional<SessionTimeline> session_;
  std::function<void(const PrintRecord&)> print_sink_;
};

}  // namespace framberg
