#include "runtime/number_format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace framberg {
namespace {

constexpr int kSignificantDigits = 7;
// More than 7 digits before the point, or a last digit more than 7 places behind it, takes the
// exponent form.
constexpr int kMaxFixedPlaces = 7;

// A positive finite number as decimal digits "d1d2..." (no trailing zeros) times
// 10^(exponent - digits + 1): exponent is the power of ten of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The float's exact decimal expansion, "d.ddd...e+XX" with 120 digits after the point (a float
// has fewer than 120 significant decimal digits). Standard libraries without the floating-point
// to_chars get it from printf, which is exact for a double, as every float is.
std::string exact_scientific(float magnitude) {
  char buffer[160];
#if defined(__cpp_lib_to_chars)
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 120);
  return std::string(buffer, static_cast<std::size_t>(result.ptr - buffer));
#else
  const int length = std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
  return std::string(buffer, static_cast<std::size_t>(length));
#endif
}

// The value rounded to 7 significant digits, halves up. The float's exact decimal expansion is
// taken first, so no tie is decided by the library's own rounding.
Decimal round_to_significant(float magnitude) {
  const std::string exact_text = exact_scientific(magnitude);
  const std::string_view exact = exact_text;
  // exact is "d.ddd...e+XX"
  const std::size_t e_at = exact.find('e');
  std::string all_digits;
  all_digits += exact[0];
  all_digits += exact.substr(2, e_at - 2);
  int exponent = 0;
  const std::string_view exponent_text = exact.substr(exact[e_at + 1] == '+' ? e_at + 2 : e_at + 1);
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  std::string digits = all_digits.substr(0, kSignificantDigits);
  if (all_digits[kSignificantDigits] >= '5') {
    int at = kSignificantDigits - 1;
    while (at >= 0 && digits[at] == '9') {
      digits[at] = '0';
      --at;
    }
    if (at < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[at];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  return {digits, exponent};
}

std::string fixed_form(const Decimal& number) {
  const int digit_count = static_cast<int>(number.digits.size());
  std::string text;
  if (number.exponent < 0) {
    text.push_back('.');
    text.append(static_cast<std::size_t>(-number.exponent - 1), '0');
    text.append(number.digits);
    return text;
  }
  const int before_point = number.exponent + 1;
  if (digit_count <= before_point) {
    text.append(number.digits);
    text.append(static_cast<std::size_t>(before_point - digit_count), '0');
    return text;
  }
  const auto split = static_cast<std::size_t>(before_point);
  text.append(number.digits, 0, split);
  text.push_back('.');
  text.append(number.digits, split);
  return text;
}

std::string exponent_form(const Decimal& number) {
  std::string text(1, number.digits[0]);
  if (number.digits.size() > 1) {
    text.push_back('.');
    text.append(number.digits, 1);
  }
  text.append(number.exponent < 0 ? "E-" : "E+");
  const int size = std::abs(number.exponent);
  if (size < 10) {
    text += '0';
  }
  text += std::to_string(size);
  return text;
}

std::string unsigned_text(float magnitude) {
  if (magnitude == 0.0f) {
    return "0";
  }
  // The game never makes these; they are printed readably rather than as digits.
  if (std::isnan(magnitude)) {
    return "NAN";
  }
  if (std::isinf(magnitude)) {
    return "INF";
  }
  const Decimal number = round_to_significant(magnitude);
  const int last_place = static_cast<int>(number.digits.size()) - 1 - number.exponent;
  const bool exponent = number.exponent >= kMaxFixedPlaces || last_place > kMaxFixedPlaces;
  return exponent ? exponent_form(number) : fixed_form(number);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Advances past a run of digits and returns how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) {
    ++at;
  }
  return at - start;
}

// Reads a number of the form digits, point, digits, "e", exponent into value, rounded to the
// nearest float; false, with value unchanged, when it lies outside the float's range (too large,
// or too small for even the smallest float).
bool read_float(const std::string& number, float& value) {
#if defined(__cpp_lib_to_chars)
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  return result.ec != std::errc::result_out_of_range;
#else
  errno = 0;
  const float read = std::strtof(number.c_str(), nullptr);
  if (errno == ERANGE && (read == 0.0f || std::isinf(read))) return false;
  value = read;
  return true;
#endif
}

}  // namespace

std::string format_number(float value) { return number_text(value) + " "; }

std::string number_text(float value) {
  const char sign = std::signbit(value) && value != 0.0f ? '-' : ' ';
  std::string text(1, sign);
  text.append(unsigned_text(std::fabs(value)));
  return text;
}

float text_value(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\n");
  if (at == std::string_view::npos) {
    return 0.0f;
  }
  text.remove_prefix(at);
  at = 0;

  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // The number in the form std::from_chars reads: digits, point, digits, "e", exponent.
  std::string number;
  const std::size_t integer_start = at;
  std::size_t digit_count = skip_digits(text, at);
  number.append(text.substr(integer_start, at - integer_start));
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction_start = ++at;
    const std::size_t fraction_digits = skip_digits(text, at);
    digit_count += fraction_digits;
    number += '.';
    number.append(text.substr(fraction_start, fraction_digits));
  }
  if (digit_count == 0) {
    return 0.0f;
  }
  // Where the first significant digit lies, as a power of ten: decides which way a number out of
  // the float range went.
  const std::size_t first_significant = number.find_first_not_of("0.");
  if (first_significant == std::string::npos) {
    return 0.0f;
  }
  const std::size_t point = std::min(number.find('.'), number.size());
  std::int64_t leading_power = first_significant < point
                                   ? static_cast<std::int64_t>(point - first_significant) - 1
                                   : -static_cast<std::int64_t>(first_significant - point);

  if (at < text.size() &&
      (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    std::size_t exponent_at = at + 1;
    bool exponent_negative = false;
    if (exponent_at < text.size() && (text[exponent_at] == '+' || text[exponent_at] == '-')) {
      exponent_negative = text[exponent_at] == '-';
      ++exponent_at;
    }
    const std::size_t exponent_start = exponent_at;
    if (skip_digits(text, exponent_at) > 0) {
      // The exponent saturates far beyond any float so that endless digits cannot overflow it.
      constexpr std::int64_t kExponentCap = 1'000'000'000;
      std::int64_t exponent = 0;
      for (std::size_t i = exponent_start; i < exponent_at; ++i) {
        exponent = std::min(kExponentCap, exponent * 10 + (text[i] - '0'));
      }
      if (exponent_negative) {
        exponent = -exponent;
      }
      leading_power += exponent;
      number += 'e';
      number += std::to_string(exponent);
    }
  }

  float magnitude = 0.0f;
  if (!read_float(number, magnitude)) {
    // Too large for a float: the largest float; too small: zero.
    magnitude = leading_power >= 0 ? std::numeric_limits<float>::max() : 0.0f;
  } else if (std::isinf(magnitude)) {
    magnitude = std::numeric_limits<float>::max();
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace framberg
