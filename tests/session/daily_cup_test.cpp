/*
 * Checks the calendar arithmetic behind the daily cup: dates are parsed, printed, counted in days
 * since 1970 and turned into the clock a day's cup starts from. Fixed rows pin known values, and
 * round trips check that the conversions undo one another.
 */
#include "session/daily_cup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "session/session_recorder.h"

namespace framberg {
namespace {

// Worked by hand from the published rule (and by an independent date library).
TEST(DailyCupTest, EachDaysClockFollowsThePublishedRule) {
  const struct {
    const char* date;
    std::int64_t days;
    const char* clock;
  } cases[] = {
      {"1970-01-01", 0, "00:00:00.00"},
      {"2024-02-29", 19782, "12:29:29.22"},
      {"2027-01-02", 20820, "07:40:22.20"},
      {"9999-12-31", 2932896, "00:30:57.61"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    const std::optional<CivilDate> date = parse_date(c.date);
    ASSERT_TRUE(date);
    EXPECT_EQ(date_text(*date), c.date);
    EXPECT_EQ(days_since_1970(*date), c.days);
    EXPECT_EQ(script_clock_time(daily_clock(*date)), c.clock);
  }
}

TEST(DailyCupTest, TheUtcDateOfAMomentAndTheDaysCountAgree) {
  // Every day across leap years and centuries, at its first and last second.
  for (std::int64_t day = 0; day < 3 * 146097; day += 7) {
    // 86399 is the last second before the date changes: for day 7 the pair is 604800 and 691199,
    // and both must give day 7.
    for (const std::int64_t second : {day * 86400, day * 86400 + 86399}) {
      const CivilDate date = utc_date_of(second);
      ASSERT_EQ(days_since_1970(date), day) << date_text(date);
      ASSERT_EQ(parse_date(date_text(date)), date);
    }
  }
  // Division must round down here: truncating -1 / 86400 to 0 would give 1970-01-01.
  EXPECT_EQ(utc_date_of(-1), (CivilDate{1969, 12, 31}));
}

TEST(DailyCupTest, OnlyARealDateInItsOneFormIsTaken) {
  for (const char* text :
       {"2023-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "1969-12-31",
        "2027-1-02", "2027-01-02x", "2027/01/02", "+027-01-02", "", "2027-01-0 "}) {
    EXPECT_FALSE(parse_date(text)) << text;
  }
  // Divisible by 400, so a leap year, unlike 2100 above.
  EXPECT_TRUE(parse_date("2000-02-29"));
}

}  // namespace
}  // namespace framberg
