/*
 * Screens a handle or a session before it is accepted, stopping at the first failed check with a
 * text that says why. handle_problem counts code points, not bytes. check_session applies the size
 * limit before it parses, then matches only the first clock line against the daily clock; the
 * clock of each cup is compared later, by judge_replay on the replay's results.
 */
#include "server/submission.h"

#include "runtime/cp437.h"
#include "session/key_script.h"
#include "session/session_recorder.h"

namespace framberg::server {

std::optional<std::string> handle_problem(std::string_view handle) {
  const std::optional<std::u32string> characters = utf8_code_points(handle);
  if (!characters) return "a handle must be UTF-8 text";
  const std::u32string& points = *characters;
  // Emptiness must be ruled out here, since front() and back() below are undefined on an empty
  // string.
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
  // Today is tried first, so it would win if both days had the same clock.
  for (const CivilDate& day : {today, yesterday}) {
    if (daily_clock(day) == first) return {day, ""};
  }
  return {std::nullopt, "the session's first clock line is " + script_clock_time(first) +
                            ", not the daily cup's: " + script_clock_time(daily_clock(today)) +
                            " today (" + date_text(today) + ")"};
}

}  // namespace framberg::server
