#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace framberg {

// A key script for the headless runner, one command per line:
//   wait MS     the script's time moves on by MS milliseconds (a decimal number, e.g. 20.6)
//   key NAME    one key press: a printable character, or SPACE, ENTER, ESC, BACKSPACE, TAB,
//               CTRL-C, UP, DOWN, LEFT, RIGHT, F1 ... F12 (names in any case)
//   type TEXT   one key press per character of the rest of the line after one blank
//   shot NAME   the screen at the script's time, saved as NAME.bmp
// Blank lines and lines whose first non-blank character is '#' are ignored. Text is UTF-8;
// typed characters become code page 437 bytes.
struct ScriptKey {
  std::int64_t at_ns = 0;
  std::string key;  // as Keyboard holds it
};

struct ScriptShot {
  std::int64_t at_ns = 0;
  std::string name;
};

struct KeyScript {
  std::vector<ScriptKey> keys;    // in time order
  std::vector<ScriptShot> shots;  // in time order
  std::int64_t end_ns = 0;        // the script's time after its last line
};

class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// Throws KeyScriptError naming the first line that is not one of the forms above.
KeyScript parse_key_script(std::string_view text);

// "12", "20.6", ".5": a decimal number of milliseconds as nanoseconds, rounded to the nearest
// one; nothing for anything else, negative numbers and times beyond about 31 years included.
std::optional<std::int64_t> parse_milliseconds(std::string_view text);

// The key a script names (see above), as Keyboard holds it; nothing for an unknown name.
std::optional<std::string> key_from_name(std::string_view name);

}  // namespace framberg
