#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/host.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_display.h"

namespace framberg {

// The host of the real game: a window, the keyboard, the sound device and the wall clock. The
// game's waits and polls are where the window is shown and the keys are gathered.
class SdlHost : public Host {
 public:
  explicit SdlHost(const DisplaySettings& display_settings = {});
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void attach(const Screen& screen, Keyboard& keys) override;
  void open_display() override;
  std::int64_t now_ns() override;
  void wait_until(std::int64_t t_ns) override;
  void poll_events() override;
  void idle() override;
  void queue_sound(const SoundItem& item) override { audio_.queue(item); }
  void silence_sound() override { audio_.silence(); }
  TimeOfDay time_of_day() override;
  void on_print(int, int, int, std::string_view) override {}

  bool display_open() const { return display_ != nullptr; }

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

  const std::chrono::steady_clock::time_point start_;
  SdlAudio audio_;
  const Screen* screen_ = nullptr;
  Keyboard* keys_ = nullptr;
  // The place digit of the last key press, until the text it typed (if any) is known: SDL sends
  // the text as an event of its own right after the press.
  char pending_place_digit_ = 0;
  const DisplaySettings display_settings_;
  std::unique_ptr<SdlDisplay> display_;
  std::int64_t last_present_ns_ = 0;
  std::int64_t present_cost_ns_ = 0;
  std::int64_t last_wait_end_ns_ = 0;
  // idle() calls since the last wait: the game is spinning in a key loop.
  int idle_streak_ = 0;
  // The wall-clock time spent paused so far: the game's clock leaves it out.
  std::int64_t paused_ns_ = 0;
};

}  // namespace framberg
