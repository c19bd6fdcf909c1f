// The key-script parser of the headless runner, on arbitrary scripts: a script either parses
// into keys, shots and times of day in time order or is refused with KeyScriptError naming one of
// its lines in a message fit for a terminal; read in pieces of any size under any limits it gives
// what it gives read whole, and never holds more than its limits allow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "session/key_script.h"

using framberg::fuzz::check;

namespace {

constexpr std::int64_t kMaxTimeNs = 1'000'000'000'000'000'000;

bool is_key(const std::string& key) {
  return key.size() == 1 || (key.size() == 2 && key[0] == '\0');
}

// A press that typed nothing carries the digit of its key's place.
bool is_press(const framberg::ScriptKey& key) {
  const bool digit = key.place_digit >= '0' && key.place_digit <= '9';
  return (key.place_digit == 0 || digit) && (is_key(key.key) || (key.key.empty() && digit));
}

bool printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
}

void check_script(const framberg::KeyScript& script, const framberg::KeyScriptLimits& limits,
                  std::string_view text) {
  check(script.end_ns >= 0 && script.end_ns <= kMaxTimeNs, "script time out of range", text);
  check(script.keys.size() <= limits.keys, "more keys than the limit", text);
  check(script.shots.size() <= limits.shots, "more shots than the limit", text);
  check(script.clocks.size() <= limits.clocks, "more clock lines than the limit", text);
  std::int64_t previous = 0;
  for (const framberg::ScriptKey& key : script.keys) {
    check(is_press(key), "malformed key", text);
    check(key.at_ns >= previous && key.at_ns <= script.end_ns, "key out of time order", text);
    previous = key.at_ns;
  }
  previous = 0;
  for (const framberg::ScriptShot& shot : script.shots) {
    check(!shot.name.empty() && shot.name.find_first_of("/\\") == std::string::npos,
          "shot name with a directory", text);
    check(shot.name.size() <= framberg::kMaxShotNameBytes, "shot name too long", text);
    check(shot.at_ns >= previous && shot.at_ns <= script.end_ns, "shot out of time order", text);
    previous = shot.at_ns;
  }
  previous = 0;
  for (const framberg::ScriptClock& clock : script.clocks) {
    const framberg::TimeOfDay& time = clock.time;
    check(time.hours >= 0 && time.hours < 24 && time.minutes >= 0 && time.minutes < 60 &&
              time.seconds >= 0 && time.seconds < 60 && time.hundredths >= 0 &&
              time.hundredths < 100,
          "time of day out of range", text);
    check(clock.at_ns >= previous && clock.at_ns <= script.end_ns, "clock out of time order", text);
    previous = clock.at_ns;
  }
}

// The script, or the line of its error, checking either on the way.
struct Parsed {
  std::optional<framberg::KeyScript> script;
  int error_line = 0;
};

Parsed parse(std::string_view text, const framberg::KeyScriptLimits& limits, std::size_t piece) {
  Parsed parsed;
  try {
    framberg::KeyScriptReader reader(limits);
    for (std::size_t at = 0; at < text.size(); at += piece) reader.add(text.substr(at, piece));
    parsed.script = reader.finish();
    check_script(*parsed.script, limits, text);
  } catch (const framberg::KeyScriptError& error) {
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    check(error.line() >= 1 && error.line() <= lines, "error names no line of the script", text);
    check(printable(error.what()), "error message with a control byte", error.what());
    parsed.error_line = error.line();
  }
  return parsed;
}

bool same(const framberg::KeyScript& a, const framberg::KeyScript& b) {
  if (a.end_ns != b.end_ns || a.keys.size() != b.keys.size() || a.shots.size() != b.shots.size() ||
      a.clocks.size() != b.clocks.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.keys.size(); ++i) {
    if (a.keys[i].at_ns != b.keys[i].at_ns || a.keys[i].key != b.keys[i].key ||
        a.keys[i].place_digit != b.keys[i].place_digit) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.clocks.size(); ++i) {
    if (a.clocks[i].at_ns != b.clocks[i].at_ns || a.clocks[i].time != b.clocks[i].time) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.shots.size(); ++i) {
    if (a.shots[i].at_ns != b.shots[i].at_ns || a.shots[i].name != b.shots[i].name) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = framberg::fuzz::as_text(data, size);
  parse(text, {}, std::max<std::size_t>(text.size(), 1));

  // Small limits that fuzzed inputs reach, taken from the first bytes, and the rest read in
  // pieces of a size from them too: the same script or the same line refused as when read whole.
  if (text.size() >= 3) {
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(data[i]); };
    const framberg::KeyScriptLimits limits{.script_bytes = byte(0) * 16,
                                           .line_bytes = byte(1) % 64,
                                           .keys = byte(2) % 32,
                                           .shots = byte(2) / 32,
                                           .clocks = byte(1) / 64};
    const std::string_view rest = text.substr(3);
    const Parsed whole = parse(rest, limits, std::max<std::size_t>(rest.size(), 1));
    const Parsed pieces = parse(rest, limits, 1 + byte(0) % 7);
    check(whole.error_line == pieces.error_line, "pieces refused at another line", rest);
    check(whole.script.has_value() == pieces.script.has_value() &&
              (!whole.script || same(*whole.script, *pieces.script)),
          "pieces read as another script", rest);
  }

  // The two helpers on the whole input as one argument.
  if (const auto ns = framberg::parse_milliseconds(text)) {
    check(*ns >= 0 && *ns <= kMaxTimeNs, "milliseconds out of range", text);
    if (text.find('.') == std::string_view::npos) {
      check(*ns % 1'000'000 == 0, "whole milliseconds with a fraction", text);
    }
  }
  if (const auto key = framberg::key_from_name(text)) {
    check(is_key(*key), "named key malformed", text);
  }
  return 0;
}
