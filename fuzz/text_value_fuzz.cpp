// The value of a text, on arbitrary bytes, against strtof on the numeric prefix picked out
// independently.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "runtime/number_format.h"

using framberg::fuzz::check;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The numeric prefix after the leading blanks, in the form strtof reads ("D" exponents as "e"),
// or "" when the text has none.
std::string numeric_prefix(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
  std::string number;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number += text[at++];
  std::size_t digits = 0;
  while (at < text.size() && is_digit(text[at])) number += text[at++], ++digits;
  if (at < text.size() && text[at] == '.') {
    number += text[at++];
    while (at < text.size() && is_digit(text[at])) number += text[at++], ++digits;
  }
  if (digits == 0) return "";
  if (at < text.size() && std::string_view("eEdD").find(text[at]) != std::string_view::npos) {
    std::size_t exponent_at = at + 1;
    std::string exponent = "e";
    if (exponent_at < text.size() && (text[exponent_at] == '+' || text[exponent_at] == '-')) {
      exponent += text[exponent_at++];
    }
    const std::size_t exponent_digits = exponent_at;
    while (exponent_at < text.size() && is_digit(text[exponent_at])) {
      exponent += text[exponent_at++];
    }
    if (exponent_at > exponent_digits) number += exponent;
  }
  return number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = framberg::fuzz::as_text(data, size);
  const float value = framberg::text_value(text);
  check(std::isfinite(value), "value not finite", text);

  const std::string number = numeric_prefix(text);
  if (number.empty()) {
    check(value == 0.0f, "text without a number has a value", text);
    return 0;
  }
  float expected = std::strtof(number.c_str(), nullptr);
  // Beyond the float range the text reads as the largest float.
  if (std::isinf(expected)) {
    expected = std::copysign(std::numeric_limits<float>::max(), expected);
  }
  // Zero keeps no sign worth comparing.
  if (expected == 0.0f) {
    check(value == 0.0f, "value of a zero text", text);
    return 0;
  }
  check(value == expected, "value differs from strtof", number);
  return 0;
}
