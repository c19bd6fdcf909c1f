/*
 * Converts between calendar dates, day numbers and text, and derives each day's clock from its day
 * number. days_since_1970 and utc_date_of are inverses that share a year starting in March and a
 * shift of 719468 days, so a change to one needs the same change in the other. The functions keep
 * no state.
 */
#include "session/daily_cup.h"

#include <charconv>
#include <cstdio>

namespace framberg {
namespace {

constexpr std::int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

// from_chars alone would accept a leading minus; the scan rules it out. Empty text passes the scan
// but fails in from_chars.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// The days of whole 400-year eras and the day within one, from 1 March so that a leap day
// ends its year.
std::int64_t days_since_1970(const CivilDate& date) {
  const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so 399 is taken off negative years to round down: year -1
  // falls in era -1.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year =
      (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // For 1970-01-01, year is 1969 and era is 4: 584388 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

CivilDate utc_date_of(std::int64_t unix_seconds) {
  std::int64_t days = unix_seconds / 86400;
  // Rounds down before 1970: second -1 is in day -1, not day 0.
  if (unix_seconds % 86400 < 0) --days;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  // Takes out the leap days before dividing: day 1460, the leap day ending the fourth year,
  // becomes 1459 and gives year 3, not 4.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const int month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  const auto year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::optional<CivilDate> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  // The month's range is checked before days_in_month uses it as an array index.
  if (!year || !month || !day || *year < 1970 || *month < 1 || *month > 12 || *day < 1 ||
      *day > days_in_month(*year, *month)) {
    return std::nullopt;
  }
  return CivilDate{*year, *month, *day};
}

std::string date_text(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

TimeOfDay daily_clock(const CivilDate& date) {
  const std::int64_t mixed = days_since_1970(date) * 48271 % 2147483647;
  // A day before 1970 leaves a negative remainder; adding a full day brings it into range. Day 1
  // gives 48271, which is 00:08:02.71.
  const std::int64_t hundredths =
      (mixed % kHundredthsPerDay + kHundredthsPerDay) % kHundredthsPerDay;
  return {static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
          static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

}  // namespace framberg
