#pragma once

#include <cstdint>
#include <limits>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace framberg::testing {

// A whole game on the virtual clock, for tests that drive the core directly.
struct TestGame {
  explicit TestGame(std::int64_t until_ns = std::numeric_limits<std::int64_t>::max(),
                    TimeOfDay clock = {})
      : host(until_ns, clock), platform(host), game(platform) {}

  HeadlessHost host;
  Platform platform;
  Game game;
};

inline std::int64_t ms(double milliseconds) {
  return static_cast<std::int64_t>(milliseconds * 1'000'000.0);
}

}  // namespace framberg::testing
