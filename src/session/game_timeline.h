#pragma once

#include <cstdint>
#include <optional>

#include "runtime/screen.h"
#include "session/quiet_loop.h"

namespace framberg {

// The game's clock as framberg-headless keeps it, followed in real time, so that a session
// played on it replays exactly from its keys: a wait moves the clock to the wait's end, a poll
// that finds no key moves it 0.01 ms (kEmptyPollNs), drawing takes none of it. The real clock is
// only ever later: each wait ends when the real clock has run as long as the game's since they
// were last level, and whatever the host does between waits (drawing, a late timer) shifts the
// game's time later on the real clock.
//
// A key loop that can be seen to go round doing nothing (QuietLoop, as in HeadlessHost) is
// moved on by as many empty polls as bring the game's clock up to the real one, never past the
// next event the caller knows of. Polling one by one would land on the same 0.01 ms grid, so a
// menu idles in real time and a key pressed there replays in the same round of the loop.
class GameTimeline {
 public:
  GameTimeline() = default;
  // The game's time 0 falls at real_ns on the real clock.
  explicit GameTimeline(std::int64_t real_ns) : offset_ns_(real_ns) {}

  std::int64_t now_ns() const { return now_ns_; }
  // The real clock minus the game's: how much later the game's moments fall on the real clock.
  std::int64_t offset_ns() const { return offset_ns_; }
  // The game's time is never ahead of the real clock: a late real clock moves the offset.
  void keep_up(std::int64_t real_ns) noexcept;
  // The real time at which a wait until t_ns ends; call reach(t_ns) when it has.
  std::int64_t wait_end(std::int64_t t_ns, std::int64_t real_ns) noexcept;
  void reach(std::int64_t t_ns) noexcept;
  // The game asked the host for something other than an empty poll: the loop is not idle.
  void touch() { quiet_.touch(); }
  // An empty poll. `next_event_ns` is when something the caller will deliver falls due.
  void idle(std::int64_t real_ns, const Screen* screen, bool keys_empty,
            std::optional<std::int64_t> next_event_ns);
  // An empty poll of a host that does not watch the loop for idling: the clock moves one poll.
  void one_poll() noexcept;

 private:
  std::int64_t now_ns_ = 0;
  std::int64_t offset_ns_ = 0;
  QuietLoop quiet_;
};

}  // namespace framberg
