// The item parser behind input_line and read_text_file, on arbitrary lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "runtime/line_input.h"

using framberg::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line = framberg::fuzz::as_text(data, size);
  const auto typed = framberg::parse_input_line(line);
  const std::string item = framberg::first_item(line);

  // The value is always a piece of the line itself.
  check(line.find(item) != std::string_view::npos, "item not taken from the line", line);
  if (typed) check(*typed == item, "typed value differs from the first item", line);

  const std::size_t start = line.find_first_not_of(" \t");
  const bool quoted = start != std::string_view::npos && line[start] == '"';
  if (quoted) {
    check(item.find('"') == std::string::npos, "quoted value holds a quote", line);
  } else {
    check(item.find(',') == std::string::npos, "unquoted value holds a comma", line);
    check(item.empty() || (item.front() != ' ' && item.front() != '\t'),
          "unquoted value starts with a blank", line);
    check(item.empty() || item.back() != ' ', "unquoted value ends with a space", line);
    // A comma always leaves something after the value, so the line must be typed again.
    if (line.find(',') != std::string_view::npos) check(!typed, "comma line accepted", line);
  }
  return 0;
}
