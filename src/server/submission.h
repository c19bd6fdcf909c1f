#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "session/daily_cup.h"

namespace framberg::server {

inline constexpr std::size_t kSessionBytesLimit = 1 << 20;

// Why a handle cannot be one, or nothing: 1 to 16 characters of UTF-8 text, none a control
// character, no space at either end.
std::optional<std::string> handle_problem(std::string_view handle);

// What the server sees of a session before it queues it: the day whose daily cup it claims by
// its first clock line (today's or yesterday's in UTC, so a cup begun before midnight counts), or
// why it is refused as it stands.
struct SessionCheck {
  std::optional<CivilDate> day;
  std::string problem;
};
SessionCheck check_session(std::string_view session, std::int64_t now_unix_seconds);

}  // namespace framberg::server
