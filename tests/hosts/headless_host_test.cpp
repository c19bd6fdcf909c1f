/*
 * Drives the headless host through its clock and checks what falls due as time moves: keys,
 * checkpoints, sounds, prints and the time limit. Waits move the clock to a given time, and each
 * empty key poll moves it by kEmptyPollNs. The later tests cover loops that only wait for a key,
 * where the host jumps ahead instead of counting every poll. Such a jump must end on the same
 * poll, and run checkpoints at the same times, as polling one by one, so poll_reaching works out
 * that time and spin_until_key counts the rounds.
 */
#include "hosts/headless/headless_host.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/test_services.h"

namespace framberg {
namespace {

using test::ms;

TEST(HeadlessHostTest, AKeyArrivesWhenTheClockReachesItsTime) {
  test::TestServices t;
  t.host.add_key(ms(10), "a");
  t.host.add_key(ms(10), "b");
  t.host.add_key(ms(30), "c");
  // Just short of 10 ms, so neither of the first two keys may be there yet.
  t.host.wait_until(ms(9.99));
  EXPECT_TRUE(t.services.keys.empty());
  t.host.wait_until(ms(20));
  EXPECT_EQ(t.services.keys.poll_key(), "a");
  EXPECT_EQ(t.services.keys.poll_key(), "b");
  EXPECT_EQ(t.host.keys_pending(), 1U);
}

TEST(HeadlessHostTest, EmptyPollsMoveTheClockOnAndWaitsNeverGoBack) {
  test::TestServices t;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.services.keys.poll_key(), "");
  EXPECT_EQ(t.host.now_ns(), 3 * kEmptyPollNs);
  // Waiting for a time already past returns with the clock unchanged.
  t.host.wait_until(0);
  EXPECT_EQ(t.host.now_ns(), 3 * kEmptyPollNs);
}

TEST(HeadlessHostTest, CheckpointsRunOnceWhenTheClockReachesOrPassesThem) {
  test::TestServices t;
  std::vector<std::string> seen;
  // The returned callback copies the name, because the parameter is gone by the time the
  // checkpoint runs. The pixel is read at that moment, so the recorded colour tells which picture
  // the checkpoint saw.
  const auto record = [&](std::string name) {
    return [&seen, name](const Screen& screen) {
      seen.push_back(name + "=" + std::to_string(screen.read_pixel(0, 0)));
    };
  };
  t.host.add_checkpoint(ms(5), record("exact"));
  t.host.add_checkpoint(ms(7), record("passed"));
  t.host.add_checkpoint(ms(7), record("same time"));
  t.host.add_checkpoint(ms(50), record("never"));
  t.services.screen.plot_pixel(0, 0, 4);
  t.host.wait_until(ms(5));
  t.services.screen.plot_pixel(0, 0, 9);
  t.host.wait_until(ms(8));
  // A second wait past 7 ms, to show that checkpoints already run do not run again.
  t.host.wait_until(ms(9));
  EXPECT_EQ(seen, (std::vector<std::string>{"exact=4", "passed=9", "same time=9"}));
}

TEST(HeadlessHostTest, TheTimeLimitStopsTheClockAfterItsCheckpoints) {
  test::TestServices t(ms(100));
  bool shot = false;
  t.host.add_checkpoint(ms(100), [&](const Screen&) { shot = true; });
  t.host.wait_until(ms(100));  // reaching the limit is still allowed
  EXPECT_TRUE(shot);
  // Going past the limit throws, and the clock stays at the limit.
  EXPECT_THROW(t.host.idle(), TimeLimitReached);
  EXPECT_EQ(t.host.now_ns(), ms(100));
}

TEST(HeadlessHostTest, SilenceCutsTheSoundingItemAndDropsLaterOnes) {
  test::TestServices t;
  t.host.queue_sound({0, ms(10), 440});
  t.host.queue_sound({ms(10), ms(20), 0});
  t.host.wait_until(ms(4));
  t.host.silence_sound();
  // Silenced items stay in the list with their ends cut: the first at the current 4 ms, the second
  // back at its own start of 10 ms.
  ASSERT_EQ(t.host.sounds().size(), 2U);
  EXPECT_EQ(t.host.sounds()[0].end_ns, ms(4));
  EXPECT_EQ(t.host.sounds()[1].end_ns, ms(10));  // never sounded: no length left
}

TEST(HeadlessHostTest, PrintsAreRecordedWithTheirTime) {
  test::TestServices t;
  t.services.open_screen();
  // Moves the clock off 0, so that the recorded time cannot match by default.
  t.host.wait_until(ms(2.5));
  t.services.text.locate_text(3, 4);
  t.services.text.set_text_colour(11);
  t.services.text.print_text("HI", false);
  ASSERT_EQ(t.host.prints().size(), 1U);
  const PrintRecord& print = t.host.prints()[0];
  EXPECT_EQ(print.at_ns, ms(2.5));
  EXPECT_EQ(print.row, 3);
  EXPECT_EQ(print.column, 4);
  EXPECT_EQ(print.colour, 11);
  EXPECT_EQ(print.text, "HI");
  EXPECT_TRUE(t.host.display_open());
}

// The poll at which polling one by one from start_ns, 0.01 ms a poll, first reaches t_ns.
std::int64_t poll_reaching(std::int64_t start_ns, std::int64_t t_ns) {
  // Rounds up to whole polls. From 3337 ns to 70 ms is 69,996,663 ns, which takes 7000 polls of
  // 10,000 ns and ends at 70,003,337 ns. A time already on a poll is left as it is.
  return start_ns + (t_ns - start_ns + kEmptyPollNs - 1) / kEmptyPollNs * kEmptyPollNs;
}

// Polls until a key comes, doing `round` each time round; how many rounds it took.
int spin_until_key(test::TestServices& t, const std::function<void(int)>& round) {
  // Has no bound of its own: it ends when a key comes or when the host throws at its time limit.
  // The round that takes the key is counted too.
  for (int rounds = 1;; ++rounds) {
    round(rounds);
    if (!t.services.keys.poll_key().empty()) return rounds;
  }
}

TEST(HeadlessHostTest, AKeyLoopDoingNothingElseJumpsToItsNextEventOnTheSamePoll) {
  // Starts off the 0.01 ms grid of a clock at 0, as after a wait.
  constexpr std::int64_t kStart = 3'337;
  struct Case {
    const char* what;
    std::int64_t key_ns;
    std::int64_t checkpoint_ns;  // 0: none
  };
  // In the last case 70 ms and 70.0001 ms both round up to the poll at 70,003,337 ns, so the
  // checkpoint and the key fall due together.
  const Case cases[] = {
      {"a key a minute on", ms(60'000) + 5, 0},
      {"a key on the grid", kStart + 123 * kEmptyPollNs, 0},
      {"a checkpoint, then a key", ms(5'000), ms(1'000.0004)},
      {"a checkpoint and a key at one poll", ms(70.0001), ms(70)},
  };
  for (const Case& c : cases) {
    test::TestServices t;
    t.host.wait_until(kStart);
    std::int64_t checkpoint_at = -1;
    int box_colour = -1;
    if (c.checkpoint_ns > 0) {
      t.host.add_checkpoint(c.checkpoint_ns, [&](const Screen& screen) {
        // Taken inside the callback, since by the end of the loop the clock has moved on to the
        // key.
        checkpoint_at = t.host.now_ns();
        box_colour = screen.read_pixel(20, 20);
      });
    }
    t.host.add_key(c.key_ns, "k");
    // As the suit picker: the same box each time round.
    const int rounds =
        spin_until_key(t, [&](int) { t.services.screen.fill_box(10, 10, 50, 50, 40); });
    EXPECT_EQ(t.host.now_ns(), poll_reaching(kStart, c.key_ns)) << c.what;
    // One by one, the key a minute on would take about six million rounds, so a handful proves the
    // jump.
    EXPECT_LT(rounds, 10) << c.what;
    if (c.checkpoint_ns > 0) {
      EXPECT_EQ(checkpoint_at, poll_reaching(kStart, c.checkpoint_ns)) << c.what;
      EXPECT_EQ(box_colour, 40) << c.what;
    }
  }
}

TEST(HeadlessHostTest, AKeyLoopDoingNothingElseReachesTheTimeLimitAtOnce) {
  test::TestServices t(ms(60'000) + 7);
  bool shot = false;
  t.host.add_checkpoint(ms(60'000), [&](const Screen&) { shot = true; });
  // Lies beyond the limit, so the loop can end only by the exception.
  t.host.add_key(ms(60'001), "too late");
  int rounds = 0;
  EXPECT_THROW(spin_until_key(t, [&](int) { ++rounds; }), TimeLimitReached);
  EXPECT_TRUE(shot);
  // The limit is not rounded up to a poll: the clock stops on it exactly, 7 ns past the minute.
  EXPECT_EQ(t.host.now_ns(), ms(60'000) + 7);
  EXPECT_LT(rounds, 20);
}

TEST(HeadlessHostTest, AKeyLoopThatDrawsAnewOrAsksTheHostEachRoundIsPolledOneByOne) {
  constexpr std::int64_t kStart = 3'337;
  const std::int64_t key_ns = ms(10.0055);
  // A round for each empty poll up to the key, and the round that takes it.
  const int polls = static_cast<int>((poll_reaching(kStart, key_ns) - kStart) / kEmptyPollNs) + 1;
  struct Case {
    const char* what;
    std::function<void(test::TestServices&, int)> round;
  };
  // Each round does something that rules out a jump. The remainders make neighbouring rounds draw
  // different values, while the clock read, the sound and the print count even though they are the
  // same every time.
  const Case cases[] = {
      {"a pixel that changes",
       [](test::TestServices& t, int round) { t.services.screen.plot_pixel(0, 0, round % 7); }},
      {"a colour that changes",
       [](test::TestServices& t, int round) { t.services.screen.set_palette(3, round % 5); }},
      {"the clock read", [](test::TestServices& t, int) { (void)t.host.now_ns(); }},
      {"a sound queued",
       [](test::TestServices& t, int) {
         t.host.queue_sound({0, 0, 0});
       }},
      {"a print", [](test::TestServices& t, int) { t.services.text.print_text("A", false); }},
  };
  for (const Case& c : cases) {
    test::TestServices t;
    t.host.wait_until(kStart);
    t.host.add_key(key_ns, "k");
    // The exact count matters here: a single skipped round would leave out work that the loop does
    // each time.
    EXPECT_EQ(spin_until_key(t, [&](int round) { c.round(t, round); }), polls) << c.what;
    EXPECT_EQ(t.host.now_ns(), poll_reaching(kStart, key_ns)) << c.what;
  }
}

}  // namespace
}  // namespace framberg
