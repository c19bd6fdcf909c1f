/*
 * Writes a session as key script lines, passing each to sink_ as it happens. Events carry absolute
 * times but a script knows only waits, so written_ns_ keeps the time already written and each wait
 * covers the difference.
 */
#include "session/session_recorder.h"

#include <cstdio>

#include "runtime/cp437.h"
#include "runtime/key_codes.h"

namespace framberg {

std::string script_milliseconds(std::int64_t ns) {
  std::string text = std::to_string(ns / kNsPerMs);
  // 20,600,000 ns leaves a part of 600,000, which gives "20.6". The padding to six digits keeps
  // leading zeros, so 5,000 becomes ".005". A nonzero part guarantees that the stripping of zeros
  // stops.
  if (const std::int64_t part = ns % kNsPerMs; part != 0) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, "%06lld", static_cast<long long>(part));
    std::string digits(fraction);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

std::string script_clock_time(const TimeOfDay& time) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hours, time.minutes, time.seconds,
                time.hundredths);
  return text;
}

std::optional<std::string> script_key_name(std::string_view key) {
  for (const NamedKey& named : NamedKeyTable) {
    if (named.key == key) return std::string(named.name);
  }
  if (key.size() != 1) return std::nullopt;
  const auto byte = static_cast<std::uint8_t>(key.front());
  if (byte < 0x20 || byte == 0x7F) return std::nullopt;
  return cp437_to_utf8(byte);
}

void SessionRecorder::press(std::int64_t at_ns, const KeyPress& press) {
  std::string name;
  if (!press.key.empty()) {
    // An empty key is not looked up, as a place press may have typed nothing.
    const std::optional<std::string> named = script_key_name(press.key);
    // No host delivers such a key today; a note keeps the gap visible.
    if (!named) return line(at_ns, "# a key no script line names");
    name = *named;
  }
  if (press.place_digit != 0) {
    return line(at_ns,
                std::string("place ") + press.place_digit + (name.empty() ? "" : " ") + name);
  }
  // A press with neither key nor digit writes nothing, not even a wait.
  if (!name.empty()) line(at_ns, "key " + name);
}

void SessionRecorder::clock(std::int64_t at_ns, const TimeOfDay& time) {
  line(at_ns, "clock " + script_clock_time(time));
}

std::string SessionRecorder::ending(std::int64_t at_ns) const {
  // Nothing is left to add once this time is written, so a repeated end() writes nothing.
  if (at_ns <= written_ns_) return {};
  return "wait " + script_milliseconds(at_ns - written_ns_) + "\n# the session ends here\n";
}

void SessionRecorder::end(std::int64_t at_ns) {
  const std::string text = ending(at_ns);
  if (text.empty()) return;
  sink_(text);
  written_ns_ = at_ns;
}

void SessionRecorder::line(std::int64_t at_ns, const std::string& text) {
  wait_until(at_ns);
  sink_(text + "\n");
}

void SessionRecorder::wait_until(std::int64_t at_ns) {
  // Events at the same time share one wait.
  if (at_ns <= written_ns_) return;
  sink_("wait " + script_milliseconds(at_ns - written_ns_) + "\n");
  written_ns_ = at_ns;
}

}  // namespace framberg
