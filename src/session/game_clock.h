#pragma once

#include <cstdint>
#include <optional>

#include "runtime/screen.h"
#include "session/quiet_loop.h"

namespace framberg {

// A poll that finds no key moves the game's clock on by 0.01 ms.
inline constexpr std::int64_t kEmptyPollNs = 10'000;

// The game's clock, as every host keeps it, so that a session plays the same on each: a wait
// moves it to the wait's end, a poll that finds no key moves it kEmptyPollNs, and drawing and
// everything else take none of it. A key loop that can be seen to go round doing nothing
// (QuietLoop) is moved on by many empty polls at once, landing where polling one by one would
// land: on the same 0.01 ms grid, at the first poll at or after the next event the host knows of
// (a key it will deliver, a checkpoint, the end of the run), and never further than the host
// allows (a host on a real clock: up to the real time).
class GameClock {
 public:
  std::int64_t now_ns() const { return now_ns_; }
  // The game asked the host for something other than an empty poll: the loop is not idle.
  void touch() { quiet_.touch(); }
  // Moves the clock on to t_ns (never back).
  void move_to(std::int64_t t_ns) noexcept;
  // How many polls the empty poll now under way stands for: one, or for a loop seen idling as
  // many as reach the first poll at or after `next_event_ns`, at most `most_polls` (a loop that
  // knows of no event: `most_polls`), and always at least one. `screen` is the game's screen as
  // the poll found it (none before it is attached), `keys_empty` whether its key buffer is.
  std::int64_t empty_polls(const Screen* screen, bool keys_empty,
                           std::optional<std::int64_t> next_event_ns, std::int64_t most_polls);
  // The time after that many empty polls from now; the clock's end if it would pass it.
  std::int64_t after_polls(std::int64_t polls) const noexcept;

 private:
  std::int64_t now_ns_ = 0;
  QuietLoop quiet_;
};

}  // namespace framberg
