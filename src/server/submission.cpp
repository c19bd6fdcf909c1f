#include "server/submission.h"

#include "runtime/cp437.h"
#include "session/key_script.h"
#include "session/session_recorder.h"

namespace framberg::server {
namespace {

// The code points of well-formed UTF-8.
std::u32string code_points(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) point = (point << 6) | (utf8[i + k] & 0x3F);
    out.push_back(point);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

std::optional<std::string> handle_problem(std::string_view handle) {
  if (!is_utf8(handle)) return "a handle must be UTF-8 text";
  const std::u32string points = code_points(handle);
  if (points.empty() || points.size() > 16) return "a handle has 1 to 16 characters";
  for (const char32_t point : points) {
    if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
      return "a handle has printable characters only";
    }
  }
  if (points.front() == ' ' || points.back() == ' ') {
    return "a handle neither begins nor ends with a space";
  }
  return std::nullopt;
}

SessionCheck check_session(std::string_view session, std::int64_t now_unix_seconds) {
  if (session.size() > kSessionBytesLimit) return {std::nullopt, "the session is over 1 MiB"};
  KeyScript script;
  try {
    script = parse_key_script(session);
  } catch (const KeyScriptError& error) {
    return {std::nullopt, "the session is not a key script: " + std::string(error.what())};
  }
  // Shots are for tests; a replay writes no pictures.
  if (!script.shots.empty()) return {std::nullopt, "the session has shot lines"};
  if (script.clocks.empty()) return {std::nullopt, "the session has no clock line"};
  const TimeOfDay& first = script.clocks.front().time;
  const CivilDate today = utc_date_of(now_unix_seconds);
  const CivilDate yesterday = utc_date_of(now_unix_seconds - 86400);
  for (const CivilDate& day : {today, yesterday}) {
    if (daily_clock(day) == first) return {day, ""};
  }
  return {std::nullopt, "the session's first clock line is " + script_clock_time(first) +
                            ", not the daily cup's: " + script_clock_time(daily_clock(today)) +
                            " today (" + date_text(today) + ")"};
}

}  // namespace framberg::server
