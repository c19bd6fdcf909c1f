#pragma once

#include <chrono>

#include "session/daily_cup.h"

namespace framberg::test {

// Today's date in UTC, as the daily cup counts days.
inline CivilDate utc_today() {
  return utc_date_of(std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count());
}

}  // namespace framberg::test
