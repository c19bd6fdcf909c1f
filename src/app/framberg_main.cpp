// framberg: the game in a window, full screen at first.
#include <cstdint>
#include <iostream>

#include "platform/platform.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_host.h"
#include "platform/stop.h"
#include "shell/program.h"

namespace {

// After a stop the message stays on the screen this long, or until a key is pressed.
constexpr std::int64_t kStopMessageNs = 5'000'000'000;

// A stop before the window opened (a broken profile) opens it to show the message: started from
// the desktop, the game has no terminal where standard error would be read.
void show_stop(framberg::SdlHost& host, framberg::Platform& platform, const std::string& message) {
  if (!host.display_open()) {
    try {
      platform.open_screen();
    } catch (const framberg::GameStop& no_window) {
      std::cerr << framberg::stop_report(no_window) << '\n';
      return;
    }
  }
  host.silence_sound();
  framberg::show_stop_message(platform.text, message);
  // Keys typed before the stop do not count.
  while (!platform.keys.empty()) platform.keys.poll_key();
  const std::int64_t until = host.now_ns() + kStopMessageNs;
  while (host.now_ns() < until && platform.keys.poll_key().empty()) {
  }
}

}  // namespace

int main() {
  try {
    // Without a display the game would run unseen: it stops before it writes anything.
    framberg::check_display();
    framberg::SdlHost host;
    framberg::Platform platform(host);
    try {
      framberg::run_game(platform);
    } catch (const framberg::GameStop& stop) {
      std::cerr << framberg::stop_report(stop) << '\n';
      try {
        show_stop(host, platform, stop.what());
      } catch (const framberg::QuitRequested&) {
        // Closing the window only ends the message early.
      }
      return 1;
    }
  } catch (const framberg::GameStop& stop) {
    std::cerr << framberg::stop_report(stop) << '\n';
    return 1;
  } catch (const framberg::QuitRequested&) {
  }
  return 0;
}
