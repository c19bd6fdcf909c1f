#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/host.h"

namespace framberg {

// A day of the calendar (proleptic Gregorian), as the daily cup counts days: in UTC.
struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Days since 1970-01-01 (negative before it).
std::int64_t days_since_1970(const CivilDate& date);
// The UTC date of a moment given in seconds since 1970-01-01 00:00:00 UTC.
CivilDate utc_date_of(std::int64_t unix_seconds);

// "YYYY-MM-DD" for a real date of the years 1970 to 9999; nothing otherwise.
std::optional<CivilDate> parse_date(std::string_view text);
std::string date_text(const CivilDate& date);

// The time of day that seeds every cup of the day's daily cup, so that all its players jump in
// the same winds against the same computer. The rule is public, so that anyone can check a
// day's clock without a secret: with n the day's number since 1970-01-01, the time of day is
// (n x 48271 mod 2147483647) mod 8640000 hundredths of a second after midnight.
TimeOfDay daily_clock(const CivilDate& date);

}  // namespace framberg
