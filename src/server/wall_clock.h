#pragma once

#include <chrono>
#include <cstdint>

namespace framberg::server {

// The server's time: seconds since 1970-01-01 00:00:00 UTC, as the store keeps its moments and
// the daily cup counts its days.
inline std::int64_t unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace framberg::server
