/*
 * Pins the text forms of the run logs: nanoseconds printed as milliseconds, and fields escaped so
 * that each stays within its row.
 */
#include "app/headless/run_logs.h"

#include <gtest/gtest.h>

namespace framberg {
namespace {

TEST(RunLogsTest, MillisecondsWithThreeDecimalsRoundedToTheMicrosecond) {
  EXPECT_EQ(format_ms(0), "0.000");
  EXPECT_EQ(format_ms(10'000), "0.010");
  // 499 ns past 20.597 ms rounds down; one nanosecond more is half a microsecond and rounds up.
  EXPECT_EQ(format_ms(20'597'499), "20.597");
  EXPECT_EQ(format_ms(20'597'500), "20.598");
  EXPECT_EQ(format_ms(999'999'600), "1000.000");
  EXPECT_EQ(format_ms(61'000'000'000), "61000.000");
}

TEST(RunLogsTest, FieldsEscapeWhatWouldBreakARow) {
  EXPECT_EQ(escape_field(" FRAMBERG LEAPERS "), " FRAMBERG LEAPERS ");
  EXPECT_EQ(escape_field("a\tb\nc\\d"), "a\\tb\\nc\\\\d");
  EXPECT_EQ(escape_field("\r\x1b\x7F\xB3\xFF"), "\\x0D\\x1B\\x7F\\xB3\\xFF");
  EXPECT_EQ(escape_field(std::string("\0x", 2)), "\\x00x");
}

}  // namespace
}  // namespace framberg
