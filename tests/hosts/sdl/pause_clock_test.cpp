#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "runtime/services.h"
#include "virtual_pad.h"

namespace framberg::test {
namespace {

// How long the pause is held from another thread.
constexpr auto kPaused = std::chrono::milliseconds(1000);
// If the pause has not ended by then, focus coming back ends it and the test fails.
constexpr auto kGiveUp = std::chrono::seconds(20);

void push_window_event(Uint8 change) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = change;
  SDL_PushEvent(&event);
}

// A key press and the text it typed, queued together as SDL queues them.
void push_typed_key() {
  SDL_Event events[2]{};
  events[0].type = SDL_KEYDOWN;
  events[0].key.keysym.sym = SDLK_a;
  events[0].key.keysym.scancode = SDL_SCANCODE_A;
  events[1].type = SDL_TEXTINPUT;
  events[1].text.text[0] = 'a';
  SDL_PeepEvents(events, 2, SDL_ADDEVENT, 0, 0);
}

// The window losing its focus pauses the game in the middle of a poll; another thread ends the
// pause a second later with a key, a pad's button or the focus coming back. The game's clock
// leaves the paused second out, and what ended the pause never reaches the game.
TEST(PauseClock, ThePausedTimeAndTheResumingPressNeverReachTheGame) {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the dummy display has no focus
  SdlHost host;
  Services services(host, Files("."));
  host.open_display();
  VirtualPad pad;
  while (!pad.opened_by_game()) host.poll_events();

  struct Resume {
    const char* name;
    std::function<void()> act;
  };
  const std::vector<Resume> resumes = {
      {"a key", push_typed_key},
      {"a pad's button", [&pad] { pad.set_button(SDL_CONTROLLER_BUTTON_A, true); }},
      {"the focus", [] { push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED); }},
  };
  for (const Resume& resume : resumes) {
    SCOPED_TRACE(resume.name);
    const auto wall_start = std::chrono::steady_clock::now();
    const std::int64_t game_start = host.now_ns();
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    std::atomic<bool> resumed = false;
    std::atomic<bool> gave_up = false;
    std::thread resumer([&] {
      std::this_thread::sleep_for(kPaused);
      resume.act();
      for (auto waited = kPaused; !resumed && waited < kGiveUp; waited += kPaused / 10) {
        std::this_thread::sleep_for(kPaused / 10);
      }
      if (!resumed) {
        gave_up = true;
        push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
      }
    });
    host.poll_events();
    resumed = true;
    const std::int64_t game_ns = host.now_ns() - game_start;
    const std::int64_t wall_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now() - wall_start)
                                     .count();
    resumer.join();
    pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    for (int look = 0; look < 10; ++look) host.poll_events();

    ASSERT_FALSE(gave_up) << "the pause did not end";
    EXPECT_GE(wall_ns, std::chrono::nanoseconds(kPaused).count());
    // Only the moments either side of the pause count: far less than the paused second.
    EXPECT_LT(game_ns, wall_ns / 2) << "game " << game_ns << " ns, wall " << wall_ns << " ns";
    EXPECT_TRUE(services.keys.empty()) << "the press went on to the game";
  }
}

}  // namespace
}  // namespace framberg::test
