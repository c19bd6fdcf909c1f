#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/host.h"

namespace framberg::server {

struct CountedJump {
  std::int64_t hill = 0;
  std::string hill_name;
  std::int64_t distance = 0;
};

// A cup that enters the hall: the player's points against the computer's, and the player's
// jumps.
struct CountedCup {
  std::int64_t points = 0;
  std::int64_t opponent_points = 0;
  std::vector<CountedJump> jumps;
};

struct Verdict {
  bool verified = false;
  std::string reason;   // why not, when refused
  std::string results;  // the replay's results, kept as they are
  std::vector<CountedCup> cups;
};

// What the replay of a session proves for the day whose clock is `daily`: the finished
// one-player cups it played without a code, seeded from the day's clock. Every number comes from
// the replay's own results (framberg-headless --results), never from the submission.
Verdict judge_replay(const std::string& results_json, const TimeOfDay& daily);

// The refusal of a session whose replay did not end well.
Verdict refusal(std::string reason);

}  // namespace framberg::server
