#pragma once

#include <cstdint>
#include <vector>

#include "runtime/host.h"
#include "runtime/keyboard.h"

namespace framberg {

// A recorded session to play: key presses and times of day on the game's clock, in time order.
struct SessionPlayback {
  struct Press {
    std::int64_t at_ns = 0;
    KeyPress press;
  };
  struct Clock {
    std::int64_t at_ns = 0;
    TimeOfDay time;
  };
  std::vector<Press> presses;
  std::vector<Clock> clocks;
  std::int64_t end_ns = 0;  // the recording's time after its last line
  // The time of day before the first of `clocks`.
  TimeOfDay first_time;
};

// The time of day in force at now_ns: the last of the clocks set at or before it, else `first`.
TimeOfDay time_of_day_at(const std::vector<SessionPlayback::Clock>& clocks, std::int64_t now_ns,
                         const TimeOfDay& first);

}  // namespace framberg
