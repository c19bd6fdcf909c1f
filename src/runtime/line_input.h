#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace framberg {

class Text;
class Keyboard;

// The longest line a player can type; further keys are ignored, as on a full line.
inline constexpr std::size_t kLongestTypedLine = 255;

// Reads a typed line with echo and Backspace, then parses it; a malformed line gets
// "Redo from start" and is asked for again. Ctrl+C stops the program with "*Break*".
std::string input_line(Text& text, Keyboard& keys, std::string_view prompt);

// The value of a typed line, or nothing when the line must be typed again.
std::optional<std::string> parse_input_line(std::string_view line);
// The first item of a line, as a file read takes it (anything after the item is ignored).
std::string first_item(std::string_view line);

}  // namespace framberg
