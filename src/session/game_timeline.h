#pragma once

#include <cstdint>
#include <optional>

#include "runtime/screen.h"
#include "session/game_clock.h"

namespace framberg {

// The game's clock (GameClock) followed in real time, so that a session played on it replays
// exactly from its keys. The real clock is only ever later: each wait ends when the real clock
// has run as long as the game's since they were last level. Whatever the host does between waits
// (drawing, a late timer) leaves the game's time behind the real clock; up to the host's catch-up
// the waits' ends stay where they were, so the next waits end sooner and make it up, and only
// what is later than that shifts the game's time later on the real clock. A key loop seen
// idling is moved on by as many empty polls as bring the game's clock up to the real one, never
// past the next event the caller knows of, so a menu idles in real time and a key pressed there
// replays in the same round of the loop.
class GameTimeline {
 public:
  GameTimeline() = default;
  // The game's time 0 falls at real_ns; `catch_up_ns`: how far the game's time may fall behind
  // the real clock and catch up.
  GameTimeline(std::int64_t real_ns, std::int64_t catch_up_ns)
      : catch_up_ns_(catch_up_ns), offset_ns_(real_ns) {}

  std::int64_t now_ns() const { return clock_.now_ns(); }
  // The real clock minus the game's: how much later the game's moments fall on the real clock.
  std::int64_t offset_ns() const { return offset_ns_; }
  // The game's time is never ahead of the real clock, nor further behind it than the catch-up: a
  // real clock later than that moves the offset.
  void keep_up(std::int64_t real_ns) noexcept;
  // The real time at which a wait until t_ns ends; call reach(t_ns) when it has.
  std::int64_t wait_end(std::int64_t t_ns, std::int64_t real_ns) noexcept;
  void reach(std::int64_t t_ns) noexcept;
  // The game asked the host for something other than an empty poll: the loop is not idle.
  void touch() { clock_.touch(); }
  // An empty poll. `next_event_ns` is when something the caller will deliver falls due.
  void idle(std::int64_t real_ns, const Screen* screen, bool keys_empty,
            std::optional<std::int64_t> next_event_ns);

 private:
  GameClock clock_;
  std::int64_t catch_up_ns_ = 0;
  std::int64_t offset_ns_ = 0;
};

}  // namespace framberg
