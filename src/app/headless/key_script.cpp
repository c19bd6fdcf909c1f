/*
 * Turns script text into key presses and screen shots, each stamped with a time in nanoseconds,
 * plus the time at which the script ends. One running clock starts at zero and only `wait` moves
 * it, never backwards; the other commands stamp their entries with its current value, so both
 * lists come out in time order without sorting. Reading is a single pass that throws at the first
 * bad line, so a caller gets a whole script or none.
 */
#include "app/headless/key_script.h"

#include <cctype>
#include <cstddef>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/key_codes.h"

namespace framberg {
namespace {

// About 31 years: far beyond any run, and safe to add to without overflow.
constexpr std::int64_t kMaxTimeNs = 1'000'000'000'000'000'000;

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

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

// The name must be a single path component. Bytes from 0x80 up pass, so names in UTF-8 are
// accepted.
bool valid_shot_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

// Good for one script: parse moves the result out and leaves the clock where it ended.
class Parser {
 public:
  KeyScript parse(std::string_view text) {
    int line_number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // Without the npos case, end + 1 would wrap to 0 on a last line that has no newline, and the
      // loop would never finish.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++line_number;
      // Scripts written on other systems end their lines with CR LF.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      parse_line(line_number, line);
    }
    script_.end_ns = time_ns_;
    return std::move(script_);
  }

 private:
  void parse_line(int number, std::string_view line) {
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return;
    std::size_t word_end = 0;
    while (word_end < line.size() && !is_blank(line[word_end])) ++word_end;
    const std::string_view command = line.substr(0, word_end);
    // `type` keeps its text exactly as it stands after the one blank.
    const std::string_view rest = line.substr(word_end < line.size() ? word_end + 1 : word_end);
    const std::string_view argument = trim_blanks(rest);
    if (command == "wait") {
      wait(number, argument);
    } else if (command == "key") {
      key(number, argument);
    } else if (command == "type" && word_end < line.size()) {
      // All characters of one `type` share the same time; only their position in the list keeps
      // them in order. A bare `type` with no blank after it falls through to the error below.
      for (const char c : utf8_to_cp437(rest)) script_.keys.push_back({time_ns_, std::string{c}});
    } else if (command == "shot") {
      if (!valid_shot_name(argument)) {
        throw KeyScriptError(number,
                             "shot needs a file name without / or \\: " + std::string(line));
      }
      script_.shots.push_back({time_ns_, std::string(argument)});
    } else {
      throw KeyScriptError(number, "not a script line: " + std::string(line));
    }
  }

  void wait(int number, std::string_view argument) {
    const auto ns = parse_milliseconds(argument);
    if (!ns) {
      throw KeyScriptError(number, "wait needs a number of milliseconds: " + std::string(argument));
    }
    // Comparing with the time left, rather than adding first, keeps the sum from overflowing; a
    // wait that lands exactly on the limit is accepted.
    if (*ns > kMaxTimeNs - time_ns_) throw KeyScriptError(number, "the script runs too long");
    time_ns_ += *ns;
  }

  void key(int number, std::string_view argument) {
    auto key = key_from_name(argument);
    if (!key) throw KeyScriptError(number, "unknown key: " + std::string(argument));
    script_.keys.push_back({time_ns_, std::move(*key)});
  }

  KeyScript script_;
  std::int64_t time_ns_ = 0;
};

}  // namespace

KeyScript parse_key_script(std::string_view text) { return Parser{}.parse(text); }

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
  // Rejects "" and "." but takes "5." and ".5". A sign or a second point fails the digit check.
  if ((whole.empty() && fraction.empty()) || !all_digits(whole) || !all_digits(fraction)) {
    return std::nullopt;
  }
  std::int64_t whole_ms = 0;
  for (const char c : whole) {
    whole_ms = whole_ms * 10 + (c - '0');
    // Checked after every digit, so whole_ms is still small when it is next multiplied by ten,
    // however long the number.
    if (whole_ms > kMaxTimeNs / kNsPerMs) return std::nullopt;
  }
  std::int64_t ns = whole_ms * kNsPerMs;
  // Six places of a millisecond are nanoseconds; the seventh rounds them, halves up.
  std::int64_t place = kNsPerMs;
  for (std::size_t i = 0; i < fraction.size() && i < 7; ++i) {
    const int digit = fraction[i] - '0';
    place /= 10;
    // "20.6" gives 20,000,000 + 6 * 100,000 = 20,600,000. At the seventh digit place has become 0,
    // so "0.0000015" gives 1 + 1 = 2.
    ns += place > 0 ? digit * place : (digit >= 5 ? 1 : 0);
  }
  // The fraction can still push a whole part that sits at the limit past it.
  if (ns > kMaxTimeNs) return std::nullopt;
  return ns;
}

std::optional<std::string> key_from_name(std::string_view name) {
  for (const NamedKey& named : NamedKeyTable) {
    // Names match in any case, but a single character that is no name keeps its own: "a" and "A"
    // are different keys.
    if (equal_ignoring_case(name, named.name)) return std::string(named.key);
  }
  const std::optional<std::uint8_t> byte = cp437_from_utf8_character(name);
  // One printable character; control keys have their names.
  if (!byte || *byte < 0x20 || *byte == 0x7F) return std::nullopt;
  return std::string(1, static_cast<char>(*byte));
}

}  // namespace framberg
