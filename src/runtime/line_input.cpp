#include "runtime/line_input.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "runtime/key_codes.h"
#include "runtime/keyboard.h"
#include "runtime/stop.h"
#include "runtime/text.h"

namespace framberg {
namespace {

struct Item {
  std::string value;
  std::string_view rest;  // what follows the item on its line
};

// Leading spaces and tabs skipped; a quoted value runs to the next quote (or the end), any other
// value to the first comma (or the end) without its trailing spaces.
Item split_item(std::string_view line) {
  const std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
  line.remove_prefix(start);
  if (!line.empty() && line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) {
      return {std::string(line.substr(1)), {}};
    }
    return {std::string(line.substr(1, close - 1)), line.substr(close + 1)};
  }
  const std::size_t comma = std::min(line.find(','), line.size());
  const std::string_view value = line.substr(0, comma);
  const std::size_t last = value.find_last_not_of(' ');
  const std::size_t length = last == std::string_view::npos ? 0 : last + 1;
  return {std::string(value.substr(0, length)), line.substr(comma)};
}

// Reads keys up to Enter, echoing them; leaves the cursor at column 1 of the next row.
std::string read_typed_line(Text& text, Keyboard& keys) {
  std::string line;
  // The cell each typed character was echoed in, so that Backspace can blank it again.
  std::vector<std::pair<int, int>> cells;
  for (;;) {
    const std::string key = keys.poll_key();
    // Empty polls and two-character keys (character 0 and a scan code) are not typed text.
    if (key.size() != 1) {
      continue;
    }
    if (key == kKeyEnter) {
      break;
    }
    if (key == kKeyCtrlC) {
      stop("*Break*");
    }
    if (key == kKeyBackspace) {
      if (!line.empty()) {
        line.pop_back();
        const auto [row, column] = cells.back();
        cells.pop_back();
        text.locate_text(static_cast<float>(row), static_cast<float>(column));
        text.print_text(" ", false);
        text.locate_text(static_cast<float>(row), static_cast<float>(column));
      }
      continue;
    }
    if (static_cast<unsigned char>(key.front()) < 32 || line.size() >= kLongestTypedLine) {
      continue;
    }
    cells.emplace_back(text.row(), text.column());
    text.print_text(key, false);
    line += key;
  }
  text.locate_text(static_cast<float>(std::min(text.row() + 1, kTextRows)), 1.0f);
  return line;
}

}  // namespace

std::string input_line(Text& text, Keyboard& keys, std::string_view prompt) {
  for (;;) {
    text.print_text(prompt, false);
    if (auto value = parse_input_line(read_typed_line(text, keys))) {
      return std::move(*value);
    }
    text.print_text("Redo from start", true);
  }
}

std::optional<std::string> parse_input_line(std::string_view line) {
  Item item = split_item(line);
  if (item.rest.find_first_not_of(' ') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::move(item.value);
}

std::string first_item(std::string_view line) { return split_item(line).value; }

}  // namespace framberg
