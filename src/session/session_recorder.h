#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/host.h"
#include "runtime/keyboard.h"

namespace framberg {

// Writes a session as a key script that framberg-headless --script plays back: a `wait` up to
// each moment, then `key NAME` or `place D NAME` for a key press and `clock HH:MM:SS.hh` for a
// time of day the game read. Each line goes to the sink as it comes; the sink keeps it (and
// flushes it) at once, so a crash keeps the session up to its last key.
class SessionRecorder {
 public:
  using Sink = std::function<void(std::string_view)>;
  explicit SessionRecorder(Sink sink) : sink_(std::move(sink)) {}

  // Times are the game's clock and must not go back.
  void press(std::int64_t at_ns, const KeyPress& press);
  void clock(std::int64_t at_ns, const TimeOfDay& time);
  // The session ended here: the script's time runs up to it.
  void end(std::int64_t at_ns);
  // What end(at_ns) would write, leaving the recording open: the script so far, played, hands
  // over to the player at at_ns.
  std::string ending(std::int64_t at_ns) const;

 private:
  void line(std::int64_t at_ns, const std::string& text);
  void wait_until(std::int64_t at_ns);

  Sink sink_;
  std::int64_t written_ns_ = 0;
};

// A time in milliseconds as a `wait` line takes it, to the nanosecond: "20.6", "3", "0.000001".
std::string script_milliseconds(std::int64_t ns);
// "HH:MM:SS.hh".
std::string script_clock_time(const TimeOfDay& time);
// The name a `key` line gives the key as Keyboard holds it (SPACE, F1, a printable character as
// UTF-8); nothing for a key no script line can name.
std::optional<std::string> script_key_name(std::string_view key);

}  // namespace framberg
