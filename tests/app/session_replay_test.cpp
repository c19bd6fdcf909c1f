// A session recorded as the window records it, read back by the key script reader: every press,
// place digit and time of day comes back, and framberg-headless plays the same game from it.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless/headless_runner.h"
#include "app/headless/run_logs.h"
#include "runtime/key_codes.h"
#include "runtime/services.h"
#include "session/key_script.h"
#include "session/session_keys.h"
#include "session/session_recorder.h"
#include "shell/program.h"
#include "support/following_host.h"
#include "support/temp_dir.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::FollowingHost;
using test::ms;

TEST(SessionReplayTest, EveryKeyAndTimeOfDayTheRecorderWritesReadsBack) {
  std::vector<SessionPlayback::Press> presses;
  std::int64_t at = 0;
  const auto add = [&](KeyPress press) {
    // Waits of every length down to a nanosecond, and presses sharing a moment.
    at += (presses.size() % 3 == 0) ? 0 : static_cast<std::int64_t>(presses.size()) * 7'777'777 + 1;
    presses.push_back({at, std::move(press)});
  };
  for (const NamedKey& named : NamedKeyTable) add({std::string(named.key), 0});
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte != 0x7F) add({std::string(1, static_cast<char>(byte)), 0});
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    add({"", digit});
    add({"&", digit});
    add({std::string(kKeySpace), digit});
  }
  const TimeOfDay clocks[] = {{0, 0, 0, 0}, {23, 59, 59, 99}, {7, 5, 3, 1}};

  std::string text;
  SessionRecorder recorder([&text](std::string_view line) { text += line; });
  std::vector<std::int64_t> clock_times;
  for (std::size_t i = 0; i < presses.size(); ++i) {
    if (i % 100 == 50) {
      clock_times.push_back(presses[i].at_ns);
      recorder.clock(presses[i].at_ns, clocks[clock_times.size() - 1]);
    }
    recorder.press(presses[i].at_ns, presses[i].press);
  }
  recorder.end(at + ms(1000));

  const KeyScript script = parse_key_script(text);
  ASSERT_EQ(script.keys.size(), presses.size());
  for (std::size_t i = 0; i < presses.size(); ++i) {
    EXPECT_EQ(script.keys[i].at_ns, presses[i].at_ns) << i;
    EXPECT_EQ(script.keys[i].key, presses[i].press.key) << i;
    EXPECT_EQ(script.keys[i].place_digit, presses[i].press.place_digit) << i;
  }
  ASSERT_EQ(script.clocks.size(), clock_times.size());
  for (std::size_t i = 0; i < clock_times.size(); ++i) {
    EXPECT_EQ(script.clocks[i].at_ns, clock_times[i]);
    EXPECT_EQ(script_clock_time(script.clocks[i].time), script_clock_time(clocks[i]));
  }
  EXPECT_EQ(script.end_ns, at + ms(1000));
}

// A one-player cup on the window's timeline: the player's keys at real times, drawing and late
// timers costing real time, the menus idling on the real clock.
TEST(SessionReplayTest, ACupRecordedOnTheRealClockReplaysPrintForPrint) {
  const auto press = [](double real_ms, std::string key) {
    return FollowingHost::LivePress{ms(real_ms), {std::move(key), 0}};
  };
  const std::string space(kKeySpace);
  const std::vector<FollowingHost::LivePress> live = {
      press(3000, space), press(6300, space), press(7000, "1"),
      // The mode and the notice, then the start and a takeoff, then the computer's run.
      press(7400, "1"), press(8100, space), press(9000, space), press(9830, space),
      press(16500, space), press(25000, space), press(25610, space), press(33000, space)};
  test::TemporaryDirectory here;
  std::string text;
  FollowingHost host(
      SessionKeys(std::nullopt, SessionRecorder([&text](std::string_view line) { text += line; })),
      live, ms(40'000));
  {
    Services services(host, Files(here.path().string()));
    services.text.observe_prints(&host);
    try {
      run_game(services);
      ADD_FAILURE() << "the game ended by itself";
    } catch (const TimeLimitReached&) {
    }
    host.end_session();
  }
  const KeyScript script = parse_key_script(text);
  ASSERT_EQ(script.keys.size(), live.size()) << text;
  ASSERT_EQ(script.clocks.size(), 1U) << text;

  std::string recorded;
  for (const PrintRecord& print : host.prints()) recorded += transcript_row(print);
  const std::string out = (here.path() / "out").string();
  const std::vector<std::string> args = {"--out",      out,
                                         "--data-dir", (here.path() / "replay").string(),
                                         "--until",    script_milliseconds(script.end_ns)};
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::istringstream in(text);
  std::ostringstream standard_out;
  std::ostringstream standard_err;
  ASSERT_EQ(headless_main(views, run_game, in, standard_out, standard_err), 0)
      << standard_err.str();
  EXPECT_EQ(test::file_bytes(here.path() / "out" / "transcript.tsv"), recorded);
  // The takeoffs counted: two distances were printed.
  EXPECT_NE(recorded.find("\tm\n"), std::string::npos) << recorded;
}

}  // namespace
}  // namespace framberg
