/*
 * Binary-searches the recorded clock settings, which must be in time order, for one moment.
 */
#include "session/session_playback.h"

#include <algorithm>
#include <iterator>

namespace framberg {

TimeOfDay time_of_day_at(const std::vector<SessionPlayback::Clock>& clocks, std::int64_t now_ns,
                         const TimeOfDay& first) {
  // The first entry after now_ns; of several set at the same time, the last wins.
  const auto after = std::upper_bound(
      clocks.begin(), clocks.end(), now_ns,
      [](std::int64_t t_ns, const SessionPlayback::Clock& clock) { return t_ns < clock.at_ns; });
  return after == clocks.begin() ? first : std::prev(after)->time;
}

}  // namespace framberg
