#pragma once

#include <cstdint>
#include <string>

namespace framberg::server {

// What one replay may take. A session is the player's to shape, so a hostile one must not hang,
// fill or crash the machine: the runner runs in its own process and folder, under these limits.
struct ReplayLimits {
  int cpu_seconds = 20;
  std::int64_t memory_bytes = 512LL << 20;  // 0: none
  std::int64_t output_bytes = 64LL << 20;   // each file it writes
  int wall_seconds = 60;
};

struct ReplayOutcome {
  bool ran = false;     // the runner ended by itself with results
  std::string results;  // its --results file
  std::string problem;  // why not: killed at a limit, its message, ...
};

// Plays the session file through framberg-headless --results in a fresh folder under
// `scratch_root`, removed afterwards.
ReplayOutcome replay_session(const std::string& runner, const std::string& scratch_root,
                             const std::string& session, const ReplayLimits& limits);

}  // namespace framberg::server
