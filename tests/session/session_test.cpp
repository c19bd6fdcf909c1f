// Recording and playing a session on the game's own timeline: what a host following the real
// clock (the real wiring of the window's and the page's hosts, on a clock the test moves) gives the
// game must be what HeadlessHost gives it for the same keys.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/common/pacing.h"
#include "hosts/headless/headless_host.h"
#include "runtime/key_codes.h"
#include "runtime/services.h"
#include "session/game_timeline.h"
#include "session/key_script.h"
#include "session/script_file.h"
#include "session/session_keys.h"
#include "session/session_recorder.h"
#include "support/following_host.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::FollowingHost;
using test::ms;

constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

std::string lines_of(const std::vector<PrintRecord>& prints) {
  std::string lines;
  for (const PrintRecord& print : prints) {
    lines += std::to_string(print.at_ns) + " " + std::to_string(print.row) + " " +
             std::to_string(print.column) + " " + print.text + "\n";
  }
  return lines;
}

// A small game with the kinds of loop the real one has: a menu that idles until a key, a seed
// from the time of day, paced frames that look for a key each frame, a key loop that draws
// every time round, and one that prints the same text every time round, which changes nothing on
// the screen but is seen in the transcript.
void small_game(Services& p) {
  p.open_screen();
  const auto say = [&p](const std::string& text) {
    p.text.locate_text(1, 1);
    p.text.print_text(text, false);
  };
  for (int menu = 0; menu < 2; ++menu) {
    say("menu " + std::to_string(menu));
    std::string key;
    while ((key = p.keys.poll_key()).empty()) {
    }
    say("chose " + key);
  }
  p.seed_random();
  say("seed " + std::to_string(p.random.state()));
  for (int frame = 0; frame < 40; ++frame) {
    p.sound.play_tone(0, 0.4F);
    p.sound.play_tone(0, 0.0001F);
    if (const KeyPress press = p.keys.poll_press(); !press.key.empty() || press.place_digit != 0) {
      say("frame " + std::to_string(frame) + " " + press.key + press.place_digit);
    }
  }
  for (int round = 0;; ++round) {
    p.screen.plot_pixel(static_cast<float>(round % 320), 5, 4);
    if (!p.keys.poll_key().empty()) break;
  }
  say("the end");
  do {
    say("the end");
  } while (p.keys.poll_key().empty());
}

SessionPlayback a_recording() {
  SessionPlayback playback;
  playback.presses = {{ms(2500), {"a", 0}},
                      {ms(2500), {"&", '1'}},
                      {2'900'000'003, {"", '2'}},
                      {ms(3400), {std::string(kKeySpace), 0}},
                      {ms(3800), {"x", 0}}};
  playback.clocks = {{ms(1000), {7, 8, 9, 10}}, {ms(2900), {21, 22, 23, 24}}};
  playback.end_ns = ms(3800);
  return playback;
}

std::vector<PrintRecord> headless_prints(const SessionPlayback& playback) {
  test::TestServices t(ms(60'000));
  for (const auto& press : playback.presses) t.host.add_key(press.at_ns, press.press);
  for (const auto& clock : playback.clocks) t.host.add_clock(clock.at_ns, clock.time);
  try {
    small_game(t.services);
  } catch (const TimeLimitReached&) {
    ADD_FAILURE() << "the headless game did not end";
  }
  return t.host.prints();
}

// The window's wiring and the page's: the same rules of the game's clock, other sleeps.
struct HostPacing {
  const char* name;
  Pacing pacing;
  friend void PrintTo(const HostPacing& host, std::ostream* out) { *out << host.name; }
};

class RealClockSessionTest : public testing::TestWithParam<HostPacing> {};

TEST_P(RealClockSessionTest, APlayedRecordingGivesTheGameWhatHeadlessHostGivesIt) {
  const SessionPlayback playback = a_recording();
  FollowingHost host(SessionKeys(playback, std::nullopt), {}, kNoLimit, GetParam().pacing);
  Services services(host, Files("."));
  services.text.observe_prints(&host);
  small_game(services);
  EXPECT_EQ(lines_of(host.prints()), lines_of(headless_prints(playback)));
  // The chosen keys, the recording's time of day and the frame of each press.
  EXPECT_NE(lines_of(host.prints()).find("chose &"), std::string::npos);
  EXPECT_EQ(host.playbacks_ended(), 1);
}

TEST_P(RealClockSessionTest, APlayersSessionRecordedOnTheRealClockReplaysOnHeadlessHost) {
  // Presses at real times, two in one moment and one that a busy frame loop picks up late.
  const std::vector<FollowingHost::LivePress> live = {{ms(700), {"q", 0}},
                                                      {ms(1900), {"&", '1'}},
                                                      {ms(1900), {"w", 0}},
                                                      {ms(2100.5), {"", '4'}},
                                                      {ms(2300), {std::string(kKeyUp), 0}},
                                                      {ms(4000), {"e", 0}},
                                                      {ms(4050), {"f", 0}}};
  std::string text;
  SessionRecorder recorder([&text](std::string_view line) { text += line; });
  FollowingHost host(SessionKeys(std::nullopt, std::move(recorder)), live, kNoLimit,
                     GetParam().pacing);
  Services services(host, Files("."));
  services.text.observe_prints(&host);
  small_game(services);
  host.end_session();

  const SessionPlayback playback = playback_of(parse_key_script(text));
  ASSERT_EQ(playback.presses.size(), live.size()) << text;
  ASSERT_EQ(playback.clocks.size(), 1U) << text;
  EXPECT_EQ(lines_of(host.prints()), lines_of(headless_prints(playback))) << text;
  // The menus idled in real time: the game's clock is near the real one, never ahead.
  EXPECT_LE(host.prints().back().at_ns, host.real_clock_ns());
  EXPECT_GT(playback.presses.front().at_ns, ms(600));
}

INSTANTIATE_TEST_SUITE_P(Hosts, RealClockSessionTest,
                         testing::Values(HostPacing{"Window", kWindowPacing},
                                         HostPacing{"Page", kPagePacing}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionTest, AWaitThatEndsLateIsMadeUpByTheNextOnesUpToTheHostsCatchUp) {
  // A run of 20.6 ms frames on a host whose every sleep ends `late_ns` late, as a browser timer
  // does: within the catch-up the lateness does not add up over the run, beyond it only the
  // catch-up is made up.
  constexpr int kFrames = 50;
  constexpr std::int64_t kFrameNs = 20'600'000;
  const Pacing no_catch_up{kPagePacing.idle_rest_ns, kPagePacing.wait_slice_ns, 0, 0};
  const struct {
    const char* what;
    Pacing pacing;
    std::int64_t late_ns;
    std::int64_t last_wait_late_ns;
  } cases[] = {
      {"no catch-up: each late end shifts the rest", no_catch_up, ms(3), kFrames * ms(3)},
      {"the page, late within its catch-up", kPagePacing, ms(3), ms(3)},
      {"the page, later than its catch-up", kPagePacing, ms(10),
       ms(10) + (kFrames - 1) * (ms(10) - kPagePacing.catch_up_ns)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FollowingHost host(SessionKeys(std::nullopt, std::nullopt), {}, kNoLimit, c.pacing);
    host.sleeps_end_late_by(c.late_ns);
    Services services(host, Files("."));
    Host& game_host = host;
    for (int frame = 1; frame <= kFrames; ++frame) {
      const std::int64_t frame_ns = frame * kFrameNs;
      game_host.wait_until(frame_ns);
      // Never ahead of the real clock.
      ASSERT_GE(host.real_clock_ns(), frame_ns);
    }
    EXPECT_EQ(host.real_clock_ns() - kFrames * kFrameNs, c.last_wait_late_ns);
    EXPECT_EQ(host.session_ns(), kFrames * kFrameNs);
  }
}

TEST(SessionTest, TheRecorderWritesWaitsToTheNanosecondAndNamesEveryKey) {
  std::string text;
  SessionRecorder recorder([&text](std::string_view line) { text += line; });
  recorder.clock(0, {9, 5, 0, 7});
  recorder.press(ms(20.6), {std::string(kKeySpace), 0});
  recorder.press(ms(20.6), {"#", 0});
  recorder.press(1'020'600'001, {"\x82", 0});  // é in code page 437
  recorder.press(ms(1021), {"&", '1'});
  recorder.press(ms(1021), {"", '0'});
  recorder.press(ms(1021), {std::string(FunctionKeyTable[11]), 0});
  recorder.press(ms(1021), {"\x01", 0});
  recorder.end(ms(1500));
  recorder.end(ms(1500));
  EXPECT_EQ(text,
            "clock 09:05:00.07\n"
            "wait 20.6\n"
            "key SPACE\n"
            "key #\n"
            "wait 1000.000001\n"
            "key \xC3\xA9\n"
            "wait 0.399999\n"
            "place 1 &\n"
            "place 0\n"
            "key F12\n"
            "# a key no script line names\n"
            "wait 479\n"
            "# the session ends here\n");
}

TEST(SessionTest, ThePlayersPressesWaitForALaterMomentAndAreDroppedWhileARecordingPlays) {
  test::TestServices t;
  Keyboard& keyboard = t.services.keys;
  {
    SessionKeys keys(std::nullopt, std::nullopt);
    EXPECT_FALSE(keys.deliver(ms(1), keyboard));
    keys.press(ms(1), {"a", 0});
    // A replay would already have delivered a press logged at 1 ms at the point just passed.
    EXPECT_FALSE(keys.deliver(ms(1), keyboard));
    EXPECT_TRUE(keys.deliver(ms(1.01), keyboard));
    EXPECT_EQ(keyboard.poll_key(), "a");
    EXPECT_EQ(keys.time_of_day(ms(2), [] { return TimeOfDay{1, 2, 3, 4}; }).seconds, 3);
  }
  SessionPlayback playback;
  playback.presses = {{ms(10), {"r", 0}}};
  playback.clocks = {{ms(5), {6, 7, 8, 9}}};
  playback.end_ns = ms(20);
  SessionKeys keys(playback, std::nullopt);
  const auto real = [] { return TimeOfDay{1, 2, 3, 4}; };
  EXPECT_EQ(keys.time_of_day(ms(4), real).hours, 0) << "before the first clock line";
  EXPECT_EQ(keys.time_of_day(ms(5), real).hours, 6);
  keys.press(ms(5), {"p", 0});
  EXPECT_EQ(keys.next_event_ns(), ms(10));
  EXPECT_EQ(keys.next_change_ns(ms(5)), ms(10));
  EXPECT_FALSE(keys.deliver(ms(9), keyboard));
  EXPECT_TRUE(keys.deliver(ms(10), keyboard));
  EXPECT_EQ(keyboard.poll_key(), "r");
  EXPECT_EQ(keys.next_event_ns(), std::nullopt);
  EXPECT_EQ(keys.next_change_ns(ms(10)), ms(20)) << "its end is still to come";
  keys.press(ms(12), {"p", 0});
  EXPECT_FALSE(keys.deliver(ms(15), keyboard)) << "the recording plays up to its end";
  EXPECT_EQ(keys.time_of_day(ms(19), real).hours, 6);
  // Pressed while the recording still played, even if the next point comes after its end.
  keys.press(ms(19), {"q", 0});
  keys.press(ms(20), {"n", 0});
  EXPECT_EQ(keys.next_change_ns(ms(20)), std::nullopt);
  EXPECT_TRUE(keys.deliver(ms(25), keyboard));
  EXPECT_EQ(keyboard.poll_key(), "n");
  EXPECT_TRUE(keyboard.empty());
  EXPECT_EQ(keys.time_of_day(ms(26), real).hours, 1);
}

TEST(SessionTest, TheGamesClockFollowsTheRealOneAndAnIdleLoopCatchesUpToTheNextEvent) {
  Screen screen;
  GameTimeline timeline;
  timeline.keep_up(ms(100));
  // Drawing took 3 ms of real time before the wait: it ends 3 ms later.
  EXPECT_EQ(timeline.wait_end(ms(20), ms(103)), ms(123));
  timeline.reach(ms(20));
  EXPECT_EQ(timeline.wait_end(ms(10), ms(124)), ms(124)) << "a wait already over";
  // Two quiet polls one by one, then polls up to the real clock, stopping at the next event.
  timeline.idle(ms(130), &screen, true, std::nullopt);
  timeline.idle(ms(130), &screen, true, std::nullopt);
  EXPECT_EQ(timeline.now_ns(), ms(20) + 2 * kEmptyPollNs);
  timeline.idle(ms(130), &screen, true, ms(25.005));
  EXPECT_EQ(timeline.now_ns(), 25'010'000) << "the first poll at or after it";
  timeline.idle(ms(1000), &screen, true, std::nullopt);
  EXPECT_EQ(timeline.now_ns(), ms(1000) - timeline.offset_ns());
  // A loop that asks for anything else goes on 0.01 ms a poll.
  const std::int64_t before = timeline.now_ns();
  for (int i = 0; i < 4; ++i) {
    timeline.touch();
    timeline.idle(ms(5000), &screen, true, std::nullopt);
  }
  EXPECT_EQ(timeline.now_ns(), before + 4 * kEmptyPollNs);
  // So does one whose screen changes, and one with keys waiting.
  for (int i = 0; i < 4; ++i) {
    screen.plot_pixel(static_cast<float>(i), 0, 3);
    timeline.idle(ms(5000), &screen, true, std::nullopt);
  }
  EXPECT_EQ(timeline.now_ns(), before + 8 * kEmptyPollNs);
}

}  // namespace
}  // namespace framberg
