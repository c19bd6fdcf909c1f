#pragma once

#include <array>
#include <cstdint>

#include "runtime/screen.h"

namespace framberg {

// Whether the game's key loop can be seen to go round doing nothing, so that the empty polls up
// to its next event may be taken as one: the clock lands on the same poll, on the same 0.01 ms
// grid, that polling one by one reaches, and the event (a key delivered, a checkpoint, the time
// limit) happens there as it would. This holds because of what the host can see of a round:
// - Everything in which the game's time shows goes through the host: prints, sounds, waits,
//   reading the clock or the time of day. A round that asks for any of them resets the count
//   (touch()), so the logo's music between polls and the jump's frames are polled one by one.
// - A round that calls nothing but the poll may still draw (the suit picker fills its box each
//   time round). Only a round that leaves the screen and its palette as the round before left
//   them counts: the loops of the game that poll without asking the host for anything else draw
//   the same thing every time round, keep no count of their rounds and draw no random numbers,
//   so a round that changed nothing will change nothing the next time either, and a checkpoint
//   at the end of the skip sees the screen that polling one by one would show it.
// So: two empty polls in a row with no other call, the screen as the second left it, and a third
// that finds it the same; then the jump. Any key delivered or checkpoint run starts the count
// again.
class QuietLoop {
 public:
  // The game asked the host for something other than an empty poll.
  void touch() { polls_ = 0; }

  // An empty poll, with the screen as the game left it (none before it is attached) and whether
  // the game's key buffer is empty. Returns whether the loop is idling.
  bool empty_poll(const Screen* screen, bool keys_empty) {
    ++polls_;
    if (screen == nullptr || !keys_empty) {
      polls_ = 0;
    } else if (polls_ == 2) {
      pixels_ = screen->pixels();
      palette_ = screen->palette();
    } else if (polls_ > 2) {
      if (screen->pixels() == pixels_ && screen->palette() == palette_) return true;
      polls_ = 0;
    }
    return false;
  }

 private:
  // Empty polls in a row with nothing else asked of the host, and the screen as the second of
  // them left it.
  std::int64_t polls_ = 0;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  Palette palette_{};
};

}  // namespace framberg
