/*
 * Checks both directions between floats and their printed text. format_number writes a sign place,
 * up to seven significant digits and a trailing blank; number_text gives the same without that
 * blank. text_value goes the other way, reading as much of a text as forms a number and ignoring
 * the rest. The last test joins the two by reading back what number_text wrote.
 */
#include "runtime/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace framberg {
namespace {

struct FormatCase {
  float value;
  const char* printed;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, PrintsSignDigitsAndOneTrailingBlank) {
  EXPECT_EQ(format_number(GetParam().value), GetParam().printed);
}

// Plain notation holds while seven digits suffice: 9999999 is printed in full but 10000000 as
// 1E+07, and .0000001 needs seven places where 0.00000012 would need eight and becomes 1.2E-07.
// The zero before the point and zeros at the end of a fraction are dropped, and negative zero
// prints like zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatNumberTest,
    ::testing::Values(FormatCase{76.0f, " 76 "}, FormatCase{-3.0f, "-3 "}, FormatCase{0.0f, " 0 "},
                      FormatCase{-0.0f, " 0 "}, FormatCase{5.0f, " 5 "}, FormatCase{40.0f, " 40 "},
                      FormatCase{12.5f, " 12.5 "}, FormatCase{0.5f, " .5 "},
                      FormatCase{-0.25f, "-.25 "}, FormatCase{1234567.0f, " 1234567 "},
                      FormatCase{-1234567.0f, "-1234567 "}, FormatCase{9999999.0f, " 9999999 "},
                      FormatCase{10000000.0f, " 1E+07 "}, FormatCase{12345678.0f, " 1.234568E+07 "},
                      FormatCase{0.00000001f, " 1E-08 "}, FormatCase{0.0000001f, " .0000001 "},
                      FormatCase{0.00000012f, " 1.2E-07 "}, FormatCase{0.1f, " .1 "},
                      FormatCase{0.15f, " .15 "}, FormatCase{0.975f, " .975 "},
                      FormatCase{3.3f, " 3.3 "}, FormatCase{-0.015f, "-.015 "},
                      FormatCase{1.0f / 3.0f, " .3333333 "}, FormatCase{2.0f / 3.0f, " .6666667 "},
                      FormatCase{123.456f, " 123.456 "}, FormatCase{1e20f, " 1E+20 "},
                      FormatCase{-2.5e-20f, "-2.5E-20 "},
                      // Exact halves in the eighth digit round up, not to even.
                      FormatCase{12345665.0f, " 1.234567E+07 "},
                      FormatCase{12345675.0f, " 1.234568E+07 "},
                      // Rounding that carries into a new leading digit.
                      FormatCase{99999996.0f, " 1E+08 "}, FormatCase{0.99999999f, " 1 "},
                      FormatCase{std::numeric_limits<float>::max(), " 3.402823E+38 "},
                      FormatCase{std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "}));

TEST(FormatNumberTest, DecidesFromTheFloatsExactValue) {
  // 16777215 has eight digits; 8388607.5 is an exact half; 1.0000001f is 1.00000011920...
  EXPECT_EQ(format_number(16777215.0f), " 1.677722E+07 ");
  // Seven digits already stand before the point, so the half is rounded up into the whole number.
  EXPECT_EQ(format_number(8388607.5f), " 8388608 ");
  // The eighth significant digit is 1, so it rounds away and the zeros left behind the point go
  // too.
  EXPECT_EQ(format_number(1.0000001f), " 1 ");
}

TEST(FormatNumberTest, NonFiniteValuesPrintReadably) {
  EXPECT_EQ(format_number(std::numeric_limits<float>::infinity()), " INF ");
  EXPECT_EQ(format_number(-std::numeric_limits<float>::infinity()), "-INF ");
  EXPECT_EQ(format_number(std::nanf("")), " NAN ");
}

TEST(NumberTextTest, IsThePrintedFormWithoutTheTrailingBlank) {
  EXPECT_EQ(number_text(40.0f), " 40");
  EXPECT_EQ(number_text(-3.0f), "-3");
  EXPECT_EQ(number_text(0.5f), " .5");
}

struct ValueCase {
  const char* text;
  float value;
};

class TextValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TextValueTest, ReadsTheLongestNumericPrefix) {
  EXPECT_EQ(text_value(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Spaces, tabs and line feeds may come first, but a carriage return ends the reading with 0. D
// marks an exponent just as E does, and an exponent without digits is ignored. Range is judged on
// the whole value, not the exponent alone: 0.0001e39 is 1e35 and fits, and zero stays zero under a
// huge exponent.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextValueTest,
    ::testing::Values(
        ValueCase{" 40", 40.0f}, ValueCase{"40", 40.0f}, ValueCase{"-3", -3.0f},
        ValueCase{"+7", 7.0f}, ValueCase{" \t\n 12.5", 12.5f}, ValueCase{".5", 0.5f},
        ValueCase{"-.25", -0.25f}, ValueCase{"5.", 5.0f}, ValueCase{"1.5E3", 1500.0f},
        ValueCase{"1.5e-1", 0.15f}, ValueCase{"2D2", 200.0f}, ValueCase{"2d+2", 200.0f},
        ValueCase{" 1.234568E+07", 12345680.0f}, ValueCase{"12abc", 12.0f}, ValueCase{"3,4", 3.0f},
        ValueCase{"1e", 1.0f}, ValueCase{"1e+", 1.0f}, ValueCase{"1.2.3", 1.2f},
        ValueCase{"7 8", 7.0f}, ValueCase{"", 0.0f}, ValueCase{"   ", 0.0f}, ValueCase{"abc", 0.0f},
        ValueCase{"-", 0.0f}, ValueCase{".", 0.0f}, ValueCase{"-.e5", 0.0f}, ValueCase{"\r5", 0.0f},
        ValueCase{"000.000", 0.0f}, ValueCase{"0e999999999999999999999", 0.0f},
        // Out of the float range: the largest float, or zero.
        ValueCase{"1e39", std::numeric_limits<float>::max()},
        ValueCase{"-1e999999999999999999999", -std::numeric_limits<float>::max()},
        ValueCase{"0.0001e39", 1e35f}, ValueCase{"1e-99", 0.0f},
        ValueCase{"-1e-999999999999999999999", 0.0f}, ValueCase{"100000e-50", 1e-45f}));

// Digits beyond a float's precision must still count towards the size: a 1 with 30 zeros is 1e30,
// while 100000 nines end at the largest float.
TEST(TextValueTest, HandlesVeryLongDigitRuns) {
  EXPECT_EQ(text_value(std::string(100000, '9')), std::numeric_limits<float>::max());
  EXPECT_EQ(text_value("." + std::string(100000, '0') + "1"), 0.0f);
  EXPECT_EQ(text_value("1" + std::string(30, '0')), 1e30f);
}

TEST(TextValueTest, ReadsBackEveryNumberText) {
  // These values survive because seven digits identify them. That does not hold for all floats:
  // 16777215 prints as 1.677722E+07, which reads back as 16777220.
  for (const float value : {40.0f, -3.0f, 0.5f, 12.5f, 1234567.0f, 0.0000001f, -0.015f}) {
    EXPECT_EQ(text_value(number_text(value)), value) << number_text(value);
  }
}

}  // namespace
}  // namespace framberg
