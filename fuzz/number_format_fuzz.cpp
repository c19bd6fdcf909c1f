// The printed form of a number, on every float bit pattern: its shape, its digits against the C
// library's correctly rounded ones, and that reading it back gives the number to 7 digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "runtime/number_format.h"

using framberg::fuzz::check;

namespace {

constexpr int kSignificantDigits = 7;
constexpr int kMaxFixedPlaces = 7;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (!is_digit(c)) return false;
  }
  return true;
}

// Significant digits without trailing zeros, and the power of ten of the first one.
struct Decimal {
  std::string digits;
  int exponent = 0;
  bool operator==(const Decimal&) const = default;
};

std::string without_trailing_zeros(std::string digits) {
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return digits;
}

// "1.234568E+07", "1E-08": one non-zero digit, optionally a point and more digits without
// trailing zeros, E, a sign and at least two digits; only for numbers the fixed form cannot show.
std::optional<Decimal> read_exponent_form(std::string_view body) {
  const std::size_t e_at = body.find('E');
  if (e_at == std::string_view::npos) return std::nullopt;
  const std::string_view mantissa = body.substr(0, e_at);
  const std::string_view exponent = body.substr(e_at + 1);
  if (mantissa.empty() || mantissa[0] < '1' || mantissa[0] > '9') return std::nullopt;
  std::string digits(1, mantissa[0]);
  if (mantissa.size() > 1) {
    const std::string_view fraction = mantissa.substr(2);
    if (mantissa[1] != '.' || fraction.empty() || !all_digits(fraction)) return std::nullopt;
    if (fraction.back() == '0') return std::nullopt;
    digits.append(fraction);
  }
  if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-')) return std::nullopt;
  if (!all_digits(exponent.substr(1))) return std::nullopt;
  const int power = std::atoi(std::string(exponent).c_str());
  const int last_place = static_cast<int>(digits.size()) - 1 - power;
  if (power < kMaxFixedPlaces && last_place <= kMaxFixedPlaces) return std::nullopt;
  return Decimal{digits, power};
}

// "40", "12.5", ".5", "1234567", ".0000001": no 0 before the point, no trailing zeros after it,
// at most 7 places on either side of it.
std::optional<Decimal> read_fixed_form(std::string_view body) {
  if (body == "0") return Decimal{"0", 0};
  const std::size_t point = body.find('.');
  const std::string_view whole = body.substr(0, point);
  if (!all_digits(whole) || (!whole.empty() && whole[0] == '0')) return std::nullopt;
  if (whole.size() > kMaxFixedPlaces) return std::nullopt;
  if (point == std::string_view::npos) {
    if (whole.empty()) return std::nullopt;
    return Decimal{without_trailing_zeros(std::string(whole)), static_cast<int>(whole.size()) - 1};
  }
  const std::string_view fraction = body.substr(point + 1);
  if (fraction.empty() || !all_digits(fraction) || fraction.back() == '0') return std::nullopt;
  if (fraction.size() > kMaxFixedPlaces) return std::nullopt;
  if (!whole.empty()) {
    return Decimal{std::string(whole) + std::string(fraction), static_cast<int>(whole.size()) - 1};
  }
  const std::size_t zeros = fraction.find_first_not_of('0');
  return Decimal{std::string(fraction.substr(zeros)), -static_cast<int>(zeros) - 1};
}

// The magnitude rounded to 7 significant digits, halves up, by the C library: it rounds
// correctly but halves to even, so an exact half is pushed up by one double step first (a
// float's halves are far coarser than a double's steps).
Decimal expected_decimal(float magnitude) {
  char exact[200];
  std::snprintf(exact, sizeof exact, "%.150e", static_cast<double>(magnitude));
  const std::string_view expansion(exact);
  const std::string_view tail =
      expansion.substr(kSignificantDigits + 1, expansion.find('e') - kSignificantDigits - 1);
  const bool half = tail.front() == '5' && tail.find_first_not_of('0', 1) == std::string::npos;
  double nudged = static_cast<double>(magnitude);
  if (half) nudged = std::nextafter(nudged, 2 * nudged);
  char rounded[40];
  std::snprintf(rounded, sizeof rounded, "%.*e", kSignificantDigits - 1, nudged);
  const std::string_view text(rounded);
  const std::size_t e_at = text.find('e');
  std::string digits(1, text[0]);
  digits.append(text.substr(2, e_at - 2));
  return {without_trailing_zeros(digits), std::atoi(rounded + e_at + 1)};
}

// Half a unit of the 7th significant digit of the larger of the two, plus one float step for
// reading the decimal text back into a float.
bool same_to_seven_digits(float value, float read_back) {
  const long double larger = std::fmax(std::fabs(value), std::fabs(read_back));
  const long double first_place = std::floor(std::log10(larger));
  const long double half_unit = 0.5L * std::pow(10.0L, first_place - (kSignificantDigits - 1));
  const long double step = std::fabs(std::nextafter(read_back, 2 * read_back) - read_back);
  const long double difference =
      std::fabs(static_cast<long double>(value) - static_cast<long double>(read_back));
  return difference <= half_unit + step;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(float)) return 0;
  float value = 0;
  std::memcpy(&value, data, sizeof value);

  const std::string printed = framberg::format_number(value);
  const std::string text = framberg::number_text(value);
  check(!printed.empty(), "empty printed form");
  check(printed.front() == ' ' || printed.front() == '-', "no sign position", printed);
  check(printed.size() >= 3 && printed.back() == ' ' && printed[printed.size() - 2] != ' ',
        "not one trailing blank", printed);
  check(printed == text + " ", "text of the number is not the printed form without its blank",
        printed);
  check((printed.front() == '-') == (std::signbit(value) && value != 0.0f), "wrong sign", printed);
  if (!std::isfinite(value)) return 0;

  const std::string_view body = std::string_view(text).substr(1);
  auto decimal = read_fixed_form(body);
  if (!decimal) decimal = read_exponent_form(body);
  check(decimal.has_value(), "malformed digits", printed);
  if (value != 0.0f) {
    check(*decimal == expected_decimal(std::fabs(value)), "digits wrongly rounded", printed);
  }

  const float read_back = framberg::text_value(text);
  if (value == 0.0f) {
    check(read_back == 0.0f, "zero does not read back as zero", printed);
  } else {
    check(same_to_seven_digits(value, read_back), "read back differs beyond 7 digits", printed);
  }
  return 0;
}
