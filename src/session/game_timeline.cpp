/*
 * Maps game time to real time through an offset that keep_up can only raise, while the game's own
 * time moves in reach and idle.
 */
#include "session/game_timeline.h"

#include <algorithm>

namespace framberg {

void GameTimeline::keep_up(std::int64_t real_ns) noexcept {
  // With the game at 100, a catch-up of 20 and the real clock at 150, the offset rises from 0 to
  // 30.
  offset_ns_ = std::max(offset_ns_, real_ns - now_ns() - catch_up_ns_);
}

std::int64_t GameTimeline::wait_end(std::int64_t t_ns, std::int64_t real_ns) noexcept {
  touch();
  // A wait already over ends now and leaves the offset alone.
  if (t_ns <= now_ns()) return real_ns;
  keep_up(real_ns);
  return t_ns + offset_ns_;
}

void GameTimeline::reach(std::int64_t t_ns) noexcept {
  touch();
  clock_.move_to(t_ns);
}

void GameTimeline::idle(std::int64_t real_ns, const Screen* screen, bool keys_empty,
                        std::optional<std::int64_t> next_event_ns) {
  const std::int64_t behind =
      std::max<std::int64_t>(1, (real_ns - offset_ns_ - now_ns()) / kEmptyPollNs);
  clock_.move_to(clock_.after_polls(clock_.empty_polls(screen, keys_empty, next_event_ns, behind)));
}

}  // namespace framberg
