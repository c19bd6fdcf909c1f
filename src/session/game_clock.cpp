/*
 * Works out how many empty polls to take at once and when they end; only move_to changes the time,
 * so the caller must apply the result.
 */
#include "session/game_clock.h"

#include <algorithm>
#include <limits>

namespace framberg {

void GameClock::move_to(std::int64_t t_ns) noexcept { now_ns_ = std::max(now_ns_, t_ns); }

std::int64_t GameClock::empty_polls(const Screen* screen, bool keys_empty,
                                    std::optional<std::int64_t> next_event_ns,
                                    std::int64_t most_polls) {
  if (!quiet_.empty_poll(screen, keys_empty)) return 1;
  std::int64_t polls = most_polls;
  // With the clock at 0, an event at 25000 ns takes 24999 / 10000 + 1 = 3 polls, ending at 30000.
  if (next_event_ns) {
    // The first poll at or after the event; one, for an event already due.
    const std::int64_t until =
        *next_event_ns <= now_ns_ ? 1 : (*next_event_ns - now_ns_ - 1) / kEmptyPollNs + 1;
    polls = std::min(polls, until);
  }
  return std::max<std::int64_t>(1, polls);
}

std::int64_t GameClock::after_polls(std::int64_t polls) const noexcept {
  constexpr std::int64_t kEnd = std::numeric_limits<std::int64_t>::max();
  // Comparing by division avoids the overflow that the product could cause.
  return polls > (kEnd - now_ns_) / kEmptyPollNs ? kEnd : now_ns_ + polls * kEmptyPollNs;
}

}  // namespace framberg
