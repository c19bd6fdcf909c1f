/*
 * Turns script text, handed over in pieces cut anywhere, into lists of key presses, shots and
 * clock settings, each stamped with the script's time. add() gathers bytes into a line,
 * complete_line() takes off its end and numbers it, and parse_line() picks the handler by its
 * first word. A wait moves time_ns_ forward and the other commands stamp their entries with it, so
 * the lists come out in time order. The free parsing functions return nothing for bad input, and
 * the reader turns that into a KeyScriptError that names the line.
 */
#include "session/key_script.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "runtime/cp437.h"
#include "runtime/host.h"
#include "runtime/key_codes.h"
#include "session/escape_field.h"

namespace framberg {
namespace {

// About 31 years: far beyond any run, and safe to add to without overflow.
constexpr std::int64_t kMaxTimeNs = 1'000'000'000'000'000'000;

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, empty if the text is all blanks.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Bytes of a UTF-8 character can be negative as char, which toupper does not accept, hence the
// casts.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and they would
// count as below 0x20.
bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Why the name cannot name a shot's file, or nothing. Every build hands the file system UTF-8
// names, and the WebAssembly one cannot hand it anything else.
std::optional<std::string> shot_name_fault(std::string_view name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos) {
    // Each fault ends in a colon and a space because the error appends the quoted script line to
    // it.
    return "shot needs a file name without / or \\: ";
  }
  if (std::any_of(name.begin(), name.end(), is_control)) {
    return "a shot's name may have no control characters (such as a tab): ";
  }
  if (!is_utf8(name)) return "a shot's name must be UTF-8 text: ";
  return std::nullopt;
}

}  // namespace

// The message is built twice, once with the quoted text escaped for what() and once raw for
// as_written().
KeyScriptError::KeyScriptError(int line, const std::string& message, std::string_view quoted)
    : std::runtime_error("line " + std::to_string(line) + ": " + message + escape_field(quoted)),
      line_(line),
      as_written_("line " + std::to_string(line) + ": " + message + std::string(quoted)) {}

KeyScriptReader::KeyScriptReader(KeyScriptLimits limits) : limits_(limits) {}

void KeyScriptReader::add(std::string_view text) {
  while (!text.empty()) {
    // Tested only while text remains, so a script of exactly script_bytes passes and one more byte
    // is refused.
    if (bytes_ == limits_.script_bytes) {
      throw KeyScriptError(lines_ + 1, "the script is longer than " +
                                           std::to_string(limits_.script_bytes) + " bytes");
    }
    // Never empty here, as text is left and the limit is not reached, so every round takes at
    // least one byte.
    const std::string_view piece = text.substr(0, limits_.script_bytes - bytes_);
    const std::size_t end = piece.find('\n');
    const std::string_view part = piece.substr(0, end);
    // One byte more than a line may have, for the CR of a CR LF line end.
    if (line_.size() + part.size() > limits_.line_bytes + 1) {
      throw KeyScriptError(
          lines_ + 1, "the line is longer than " + std::to_string(limits_.line_bytes) + " bytes");
    }
    line_.append(part);
    // The line feed counts as taken but is not stored: "key A\nwa" adds 5 bytes to the line and
    // takes 6, then "wa" waits in line_ for the next piece.
    const std::size_t taken = part.size() + (end == std::string_view::npos ? 0 : 1);
    bytes_ += taken;
    text.remove_prefix(taken);
    if (end != std::string_view::npos) complete_line();
  }
}

// Text that ends with a line feed leaves line_ empty, so no extra line is counted. The script is
// moved out, so the reader is spent afterwards.
KeyScript KeyScriptReader::finish() {
  if (!line_.empty()) complete_line();
  script_.end_ns = time_ns_;
  return std::move(script_);
}

void KeyScriptReader::complete_line() {
  ++lines_;
  std::string_view line = line_;
  // Scripts written on other systems end their lines with CR LF.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // add() lets one byte too many through for a CR; if that byte was something else, the line is
  // refused here.
  if (line.size() > limits_.line_bytes) {
    throw KeyScriptError(
        lines_, "the line is longer than " + std::to_string(limits_.line_bytes) + " bytes");
  }
  parse_line(lines_, line);
  // Cleared only after parsing, because the view being parsed points into line_.
  line_.clear();
}

void KeyScriptReader::parse_line(int number, std::string_view line) {
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  if (line.empty() || line.front() == '#') return;
  std::size_t word_end = 0;
  while (word_end < line.size() && !is_blank(line[word_end])) ++word_end;
  const std::string_view command = line.substr(0, word_end);
  // `type` keeps its text exactly as it stands after the one blank.
  const std::string_view rest = line.substr(word_end < line.size() ? word_end + 1 : word_end);
  // Blanks around an argument do not matter, except to `type`: "type  hi " presses a space, h, i
  // and a space.
  const std::string_view argument = trim_blanks(rest);
  if (command == "wait") {
    wait(number, argument);
  } else if (command == "key") {
    // A bare "type" with no blank after it falls through to the last branch and is refused.
    key(number, argument);
  } else if (command == "type" && word_end < line.size()) {
    for (const char c : utf8_to_cp437(rest)) add_key(number, std::string{c});
  } else if (command == "place") {
    place(number, argument);
  } else if (command == "clock") {
    clock(number, argument);
  } else if (command == "shot") {
    if (const auto fault = shot_name_fault(argument)) {
      throw KeyScriptError(number, *fault, line);
    }
    if (argument.size() > kMaxShotNameBytes) {
      throw KeyScriptError(
          number, "a shot's name may have at most " + std::to_string(kMaxShotNameBytes) + " bytes");
    }
    // Equality is enough, since the list grows by one entry at a time and is tested before each.
    if (script_.shots.size() == limits_.shots) {
      throw KeyScriptError(number,
                           "a script may take at most " + std::to_string(limits_.shots) + " shots");
    }
    script_.shots.push_back({time_ns_, std::string(argument)});
  } else {
    throw KeyScriptError(number, "not a script line: ", line);
  }
}

void KeyScriptReader::wait(int number, std::string_view argument) {
  const auto ns = parse_milliseconds(argument);
  if (!ns) {
    throw KeyScriptError(number, "wait needs a number of milliseconds: ", argument);
  }
  // Written as a subtraction so that it cannot overflow: time_ns_ never exceeds kMaxTimeNs.
  if (*ns > kMaxTimeNs - time_ns_) throw KeyScriptError(number, "the script runs too long");
  time_ns_ += *ns;
}

void KeyScriptReader::key(int number, std::string_view argument) {
  auto key = key_from_name(argument);
  if (!key) throw KeyScriptError(number, "unknown key: ", argument);
  add_key(number, std::move(*key));
}

void KeyScriptReader::place(int number, std::string_view argument) {
  const bool digit = !argument.empty() && argument.front() >= '0' && argument.front() <= '9';
  // The digit must stand alone: "5" and "5 a" pass, "55" and "5a" do not.
  if (!digit || (argument.size() > 1 && !is_blank(argument[1]))) {
    throw KeyScriptError(number, "place needs a digit 0-9, then a key or nothing: ", argument);
  }
  const std::string_view name = trim_blanks(argument.substr(1));
  // An empty string stands for a press that typed nothing, while an empty optional means an
  // unknown name.
  std::optional<std::string> key = std::string{};
  if (!name.empty()) key = key_from_name(name);
  if (!key) throw KeyScriptError(number, "unknown key: ", name);
  add_key(number, std::move(*key), argument.front());
}

void KeyScriptReader::clock(int number, std::string_view argument) {
  const auto time = parse_clock_time(argument);
  if (!time) {
    throw KeyScriptError(number, "clock needs HH:MM:SS.hh: ", argument);
  }
  if (script_.clocks.size() == limits_.clocks) {
    throw KeyScriptError(
        number, "a script may set the clock at most " + std::to_string(limits_.clocks) + " times");
  }
  script_.clocks.push_back({time_ns_, *time});
}

// Keys from `key`, `type` and `place` all pass through here, so they share one limit, and a long
// `type` line can reach it partway.
void KeyScriptReader::add_key(int number, std::string key, char place_digit) {
  if (script_.keys.size() == limits_.keys) {
    throw KeyScriptError(number,
                         "a script may press at most " + std::to_string(limits_.keys) + " keys");
  }
  script_.keys.push_back({time_ns_, std::move(key), place_digit});
}

KeyScript parse_key_script(std::string_view text, KeyScriptLimits limits) {
  KeyScriptReader reader(limits);
  reader.add(text);
  return reader.finish();
}

std::optional<std::int64_t> parse_milliseconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const auto all_digits = [](std::string_view digits) {
    for (const char c : digits) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
  };
  // A digit is needed on at least one side of the point, so "5." and ".5" pass and "." does not. A
  // second point lands in the fraction and fails the digit test.
  if ((whole.empty() && fraction.empty()) || !all_digits(whole) || !all_digits(fraction)) {
    return std::nullopt;
  }
  std::int64_t whole_ms = 0;
  for (const char c : whole) {
    whole_ms = whole_ms * 10 + (c - '0');
    // Tested after each digit, so the next multiplication by ten starts from a small enough value
    // not to overflow.
    if (whole_ms > kMaxTimeNs / kNsPerMs) return std::nullopt;
  }
  std::int64_t ns = whole_ms * kNsPerMs;
  // Six places of a millisecond are nanoseconds; the seventh rounds them, halves up.
  std::int64_t place = kNsPerMs;
  // For "20.6", 20,000,000 gains 6 * 100,000 and gives 20,600,000 ns. At the seventh digit place
  // has become 0, so "0.0000005" gives 1 ns; later digits change nothing.
  for (std::size_t i = 0; i < fraction.size() && i < 7; ++i) {
    const int digit = fraction[i] - '0';
    place /= 10;
    ns += place > 0 ? digit * place : (digit >= 5 ? 1 : 0);
  }
  // A whole part right at the limit passes the test above, and its fraction can still carry it
  // over.
  if (ns > kMaxTimeNs) return std::nullopt;
  return ns;
}

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  // The length is settled first, so the fixed positions read below all exist.
  if (text.size() != 8 && text.size() != 11) return std::nullopt;
  if (text[2] != ':' || text[5] != ':' || (text.size() == 11 && text[8] != '.')) {
    return std::nullopt;
  }
  const auto field = [text](std::size_t at, int highest) -> std::optional<int> {
    const char tens = text[at];
    const char ones = text[at + 1];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    const int value = (tens - '0') * 10 + (ones - '0');
    if (value > highest) return std::nullopt;
    return value;
  };
  const auto hours = field(0, 23);
  const auto minutes = field(3, 59);
  const auto seconds = field(6, 59);
  // Without hundredths the field counts as present with the value 0.
  const auto hundredths = text.size() == 11 ? field(9, 99) : 0;
  if (!hours || !minutes || !seconds || !hundredths) return std::nullopt;
  return TimeOfDay{*hours, *minutes, *seconds, *hundredths};
}

std::optional<TimeOfDay> parse_clock_time(std::string_view text) {
  return text.size() == 11 ? parse_time_of_day(text) : std::nullopt;
}

std::optional<std::string> key_from_name(std::string_view name) {
  // Named keys are matched first and in any case; a single character outside the table keeps its
  // case, so "a" and "A" are different keys.
  for (const NamedKey& named : NamedKeyTable) {
    if (equal_ignoring_case(name, named.name)) return std::string(named.key);
  }
  const std::optional<std::uint8_t> byte = cp437_from_utf8_character(name);
  // One printable character; control keys have their names.
  if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
  return std::string(1, static_cast<char>(*byte));
}

}  // namespace framberg
