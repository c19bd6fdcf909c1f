/*
 * Checks when music strings and tones sound and how long they hold up the game. The host keeps a
 * simulated clock and a list of the queued items, so the tests compare exact start and end times
 * with whole periods of the queue. Background items only lengthen the queue. Foreground music also
 * waits until its own end, whereas a foreground tone waits only for what was queued before it and
 * then sounds while the game goes on. Mode and tempo carry over from one string to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/stop.h"
#include "support/test_services.h"

namespace framberg {
namespace {

using test::ms;
using test::TestServices;

// The queue's period is 2048 / 1193182 s; times are whole periods, rounded once.
std::int64_t periods_ns(std::int64_t periods) {
  // One period is about 1.716 ms. Multiplying before rounding keeps long sums exact: 240 periods
  // give 411.94 ms.
  return std::llround(static_cast<long double>(periods) * 2048e9L / 1193182.0L);
}

class SoundTest : public ::testing::Test {
 protected:
  Sound& sound() { return t.services.sound; }
  std::int64_t now() { return t.host.now_ns(); }
  const std::vector<SoundItem>& items() { return t.host.sounds(); }

  TestServices t;
};

struct TimedCase {
  std::string set_up;  // played first, in the foreground
  std::string music;
  std::int64_t periods;
  double milliseconds;
};

class MusicTimingTest : public SoundTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(MusicTimingTest, HoldsTheGameForItsPeriods) {
  const TimedCase& c = GetParam();
  sound().play_music(c.set_up);
  // The clock is read after set_up has been played, so only the wait for the second string is
  // measured.
  const std::int64_t start = now();
  sound().play_music(c.music);
  EXPECT_EQ(now() - start, periods_ns(c.periods));
  // The milliseconds are written to two decimals, hence a tolerance of 0.01 ms. They check the
  // period length apart from periods_ns, which the line above depends on.
  EXPECT_NEAR(static_cast<double>(now() - start), static_cast<double>(ms(c.milliseconds)), 1e4);
}

INSTANTIATE_TEST_SUITE_P(
    TheGamesStrings, MusicTimingTest,
    ::testing::Values(TimedCase{"", "p5", 240, 411.94}, TimedCase{"", "p64", 18, 30.90},
                      TimedCase{"", "p32", 37, 63.51}, TimedCase{"", "mft180p64", 12, 20.60},
                      TimedCase{"", "mft180p32", 24, 41.19}, TimedCase{"", "mft255p64", 7, 12.01},
                      // The tempo carries over from the string before.
                      TimedCase{"", "mfp2", 600, 1029.85}, TimedCase{"t180", "mfp2", 399, 684.85},
                      TimedCase{"t255", "mfp2", 282, 484.03},
                      TimedCase{"", "t255o0l64cb", 12, 20.60}));

TEST_F(SoundTest, TheTakeoffNotesRunInTheBackgroundAndTheNextFrameWaitsForThem) {
  sound().play_music("mbt255o0l64cb");
  EXPECT_EQ(now(), 0);
  EXPECT_EQ(sound().queue_end_ns(), periods_ns(12));
  sound().play_music("mft180p64");
  // The pause joins the queue behind the two notes, so the wait covers the 12 periods still to
  // play and its own 12.
  EXPECT_EQ(now(), periods_ns(24));  // about 41.2 ms
  const std::vector<SoundItem> expected = {{0, periods_ns(6), 65},
                                           {periods_ns(6), periods_ns(12), 123},
                                           {periods_ns(12), periods_ns(24), 0}};
  ASSERT_EQ(items().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(items()[i].start_ns, expected[i].start_ns) << i;
    EXPECT_EQ(items()[i].end_ns, expected[i].end_ns) << i;
    EXPECT_EQ(items()[i].frequency, expected[i].frequency) << i;
  }
}

TEST_F(SoundTest, ABackgroundPauseDoesNotWait) {
  sound().play_music("mbp64");
  EXPECT_EQ(now(), 0);
  EXPECT_EQ(sound().queue_end_ns(), periods_ns(18));
}

TEST_F(SoundTest, BackToBackFramesKeepWholePeriodsWithoutRoundingEachOne) {
  for (int frame = 0; frame < 287; ++frame) sound().play_music("mft180p64");
  // Rounding each frame's 20597025.43 ns to whole nanoseconds would lose 0.43 ns a time and end
  // about 124 ns early after 287 frames.
  EXPECT_EQ(now(), periods_ns(287 * 12));
}

TEST_F(SoundTest, AnItemQueuedAfterTheQueueRanEmptyStartsNow) {
  sound().play_music("mft180p64");
  t.host.wait_until(ms(25));  // drawing time
  sound().play_music("mft180p64");
  // The first pause ended at about 20.6 ms. The next item starts at the clock's 25 ms, not at the
  // old end of the queue, since no item may start in the past.
  EXPECT_EQ(items().back().start_ns, ms(25));
  EXPECT_EQ(now(), ms(25) + periods_ns(12));
}

TEST_F(SoundTest, TheLandingChirpAlternatesRestsAndTones) {
  for (int f = 100; f <= 150; f += 10) {
    sound().play_music("mft255p64");
    sound().play_tone(f, 0.15f);
  }
  ASSERT_EQ(items().size(), 12u);
  // Each round takes 11 periods, 7 of rest and 4 of tone, so round i starts at period 11 * i.
  for (int i = 0; i < 6; ++i) {
    const SoundItem& rest = items()[2 * i];
    const SoundItem& tone = items()[2 * i + 1];
    EXPECT_EQ(rest.frequency, 0);
    EXPECT_EQ(rest.start_ns, periods_ns(11 * i));
    EXPECT_EQ(rest.end_ns, periods_ns(11 * i + 7));
    EXPECT_EQ(tone.frequency, 100 + 10 * i);
    EXPECT_EQ(tone.start_ns, rest.end_ns);
    EXPECT_EQ(tone.end_ns, periods_ns(11 * i + 11));  // 3 units: 4 periods, 6.87 ms
  }
  // The last tone sounds on while the game goes on.
  EXPECT_EQ(now(), periods_ns(62));
}

TEST(SoundToneTest, TicksBecomeUnitsRoundedHalfToEven) {
  const struct {
    float ticks;
    // A tick is 22 units: 0.25 gives 5.5 and rounds to 6, while 0.75 gives 16.5 and rounds to 16.
    std::int64_t units;
  } cases[] = {{0.15f, 3}, {0.25f, 6}, {0.75f, 16}, {0.5f, 11}, {1.0f, 22}, {100.0f, 2200}};
  for (const auto& c : cases) {
    // New services for each case start with an empty queue at time 0.
    TestServices t;
    t.services.sound.play_tone(440, c.ticks);
    ASSERT_EQ(t.host.sounds().size(), 1u);
    // A unit lasts one and a half periods, cut to whole periods: 3 units take 4 and 11 take 16.
    EXPECT_EQ(t.host.sounds()[0].end_ns, periods_ns(c.units + c.units / 2)) << c.ticks;
    EXPECT_EQ(t.host.now_ns(), 0) << c.ticks;
  }
}

TEST_F(SoundTest, AForegroundToneFirstWaitsForTheQueue) {
  sound().play_tone(200, 1.0f);  // 22 units: 33 periods
  sound().play_tone(300, 1.0f);
  // The first tone found the queue empty and returned at once; the second had to wait for its 33
  // periods.
  EXPECT_EQ(now(), periods_ns(33));
  ASSERT_EQ(items().size(), 2u);
  EXPECT_EQ(items()[1].start_ns, periods_ns(33));
  EXPECT_EQ(items()[1].end_ns, periods_ns(66));
}

TEST_F(SoundTest, ABackgroundToneJoinsTheQueue) {
  sound().play_music("mb");
  sound().play_tone(200, 1.0f);
  sound().play_tone(300, 1.0f);
  EXPECT_EQ(now(), 0);
  EXPECT_EQ(sound().queue_end_ns(), periods_ns(66));
}

TEST_F(SoundTest, AToneOfNoDurationSilencesAtOnce) {
  sound().play_music("mb");
  // Ten ticks are 220 units or 330 periods, about 566 ms, so the tone is still sounding at 100 ms.
  sound().play_tone(200, 10.0f);
  t.host.wait_until(ms(100));
  sound().play_tone(200, 0.0f);
  EXPECT_EQ(now(), ms(100));
  // The item already queued is cut short at the current time, and the queue ends there too, so the
  // next pause starts without delay.
  EXPECT_EQ(items().back().end_ns, ms(100));
  EXPECT_EQ(sound().queue_end_ns(), ms(100));
  sound().play_music("mfp64");
  EXPECT_EQ(now(), ms(100) + periods_ns(18));
}

TEST_F(SoundTest, ToneEdgesThatQueueNothingOrARest) {
  sound().play_tone(440, 0.01f);  // 0.22 units: nothing to sound
  EXPECT_TRUE(items().empty());
  sound().play_tone(0, 1.0f);
  ASSERT_EQ(items().size(), 1u);
  EXPECT_EQ(items()[0].frequency, 0);
}

TEST(SoundToneTest, ArgumentsOutsideItsRangeStop) {
  const struct {
    int frequency;
    // Frequency 36 is the highest refused here and 37 is accepted below. 0 is not in the list
    // because it queues a rest.
    float ticks;
  } illegal[] = {{1, 1}, {36, 1}, {-1, 1}, {100, -0.01f}, {100, 65536}, {100, NAN}};
  for (const auto& c : illegal) {
    TestServices t;
    try {
      t.services.sound.play_tone(c.frequency, c.ticks);
      ADD_FAILURE() << c.frequency << " Hz, " << c.ticks << " ticks";
    } catch (const GameStop& stop) {
      EXPECT_STREQ(stop.what(), "Illegal function call");
    }
  }
  TestServices t;
  EXPECT_NO_THROW(t.services.sound.play_tone(37, 1));
  EXPECT_NO_THROW(t.services.sound.play_tone(32767, 65535.99f));
}

TEST_F(SoundTest, AnIllegalMusicStringStops) {
  // The same string with tempo 180 or 255 plays, so it is the tempo of 300 that stops it.
  EXPECT_THROW(sound().play_music("mft300p64"), GameStop);
}

}  // namespace
}  // namespace framberg
