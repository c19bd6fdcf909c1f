#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/host.h"

namespace framberg {

// A key script for the headless runner, one command per line:
//   wait MS     the script's time moves on by MS milliseconds (a decimal number, e.g. 20.6)
//   key NAME    one key press: a printable character, or SPACE, ENTER, ESC, BACKSPACE, TAB,
//               CTRL-C, UP, DOWN, LEFT, RIGHT, F1 ... F12 (names in any case)
//   type TEXT   one key press per character of the rest of the line after one blank
//   shot NAME   the screen at the script's time, saved as NAME.bmp
//   clock HH:MM:SS.hh
//               the time of day the game reads for a seed from the script's time on (until then
//               the runner's --clock); two digits each, hours 00-23, minutes and seconds 00-59
//   place D NAME
//               one key press carrying the place digit D (0-9), as the window gives a number-row
//               or keypad key that typed something else (& on a French layout's 1); NAME as for
//               key, or nothing for a press that typed nothing
// Blank lines and lines whose first non-blank character is '#' are ignored. Text is UTF-8;
// typed characters become code page 437 bytes. Messages quote the script's text escaped as the
// transcript writes it (escape_field), so that no control byte of a script reaches a terminal.
struct ScriptKey {
  std::int64_t at_ns = 0;
  std::string key;       // as Keyboard holds it
  char place_digit = 0;  // as KeyPress holds it
};

struct ScriptShot {
  std::int64_t at_ns = 0;
  std::string name;
};

struct ScriptClock {
  std::int64_t at_ns = 0;
  TimeOfDay time;
};

struct KeyScript {
  std::vector<ScriptKey> keys;      // in time order
  std::vector<ScriptShot> shots;    // in time order
  std::vector<ScriptClock> clocks;  // in time order
  std::int64_t end_ns = 0;          // the script's time after its last line
};

// what() quotes the script's text escaped (escape_field); as_written() quotes it as the player
// wrote it, for a page that shows text rather than sending it to a terminal.
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, const std::string& message, std::string_view quoted = {});
  int line() const { return line_; }
  const std::string& as_written() const { return as_written_; }

 private:
  int line_;
  std::string as_written_;
};

// What a script may hold, so that a runaway script (a device, a huge generated file) is refused
// with the memory it takes still small. A script that passes a limit is refused naming the line
// where it does.
struct KeyScriptLimits {
  std::size_t script_bytes = 64 * 1024 * 1024;  // 64 MiB
  std::size_t line_bytes = 64 * 1024;           // 64 KiB, the line's end not counted
  std::size_t keys = 100'000;                   // key presses, typed characters included
  std::size_t shots = 10'000;
  std::size_t clocks = 10'000;
};

// A shot's file, NAME.bmp, must fit the 255 bytes a file name may have.
inline constexpr std::size_t kMaxShotNameBytes = 251;

// Reads a script as it comes, from a file or a pipe, a piece at a time: it holds one line, never
// the whole text.
class KeyScriptReader {
 public:
  explicit KeyScriptReader(KeyScriptLimits limits = {});
  // The next piece of the text, cut anywhere. Throws KeyScriptError naming the first line that
  // is not one of the forms above or passes a limit.
  void add(std::string_view text);
  // The text has ended; its last line needs no line end.
  KeyScript finish();

 private:
  void complete_line();
  void parse_line(int number, std::string_view line);
  void wait(int number, std::string_view argument);
  void key(int number, std::string_view argument);
  void place(int number, std::string_view argument);
  void clock(int number, std::string_view argument);
  void add_key(int number, std::string key, char place_digit = 0);

  KeyScriptLimits limits_;
  std::string line_;  // the line read so far
  std::size_t bytes_ = 0;
  int lines_ = 0;  // lines read to their end
  KeyScript script_;
  std::int64_t time_ns_ = 0;
};

// The whole text at once, as KeyScriptReader reads it.
KeyScript parse_key_script(std::string_view text, KeyScriptLimits limits = {});

// "12", "20.6", ".5": a decimal number of milliseconds as nanoseconds, rounded to the nearest
// one; nothing for anything else, negative numbers and times beyond about 31 years included.
std::optional<std::int64_t> parse_milliseconds(std::string_view text);

// "HH:MM:SS" or "HH:MM:SS.hh", as --clock gives it; nothing for anything else.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

// "HH:MM:SS.hh" exactly, as a clock line gives it; nothing for anything else.
std::optional<TimeOfDay> parse_clock_time(std::string_view text);

// The key a script names (see above), as Keyboard holds it; nothing for an unknown name.
std::optional<std::string> key_from_name(std::string_view name);

}  // namespace framberg
