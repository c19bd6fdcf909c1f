#include "session/game_timeline.h"

#include <algorithm>

#include "session/clock_rules.h"

namespace framberg {

void GameTimeline::keep_up(std::int64_t real_ns) noexcept {
  offset_ns_ = std::max(offset_ns_, real_ns - now_ns_);
}

std::int64_t GameTimeline::wait_end(std::int64_t t_ns, std::int64_t real_ns) noexcept {
  touch();
  if (t_ns <= now_ns_) return real_ns;
  keep_up(real_ns);
  return t_ns + offset_ns_;
}

void GameTimeline::reach(std::int64_t t_ns) noexcept {
  touch();
  now_ns_ = std::max(now_ns_, t_ns);
}

void GameTimeline::idle(std::int64_t real_ns, const Screen* screen, bool keys_empty,
                        std::optional<std::int64_t> next_event_ns) {
  std::int64_t polls = 1;
  if (quiet_.empty_poll(screen, keys_empty)) {
    polls = std::max<std::int64_t>(1, (real_ns - offset_ns_ - now_ns_) / kEmptyPollNs);
    // The first poll at or after the event, as HeadlessHost lands on it.
    if (next_event_ns && *next_event_ns > now_ns_) {
      polls = std::min(polls, (*next_event_ns - now_ns_ - 1) / kEmptyPollNs + 1);
    } else if (next_event_ns) {
      polls = 1;
    }
  }
  now_ns_ += polls * kEmptyPollNs;
}

void GameTimeline::one_poll() noexcept { now_ns_ += kEmptyPollNs; }

}  // namespace framberg
