/*
 * Checks the host that stands in for a real display, keyboard and speaker on a virtual clock. Time
 * moves when a test waits or polls for a key in vain, and that movement delivers the scheduled
 * keys and runs the checkpoints. Sounds and prints are kept in lists, so tests can compare exact
 * times without real delays.
 */
#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_platform.h"

namespace framberg {
namespace {

using test::ms;

TEST(HeadlessHostTest, AKeyArrivesWhenTheClockReachesItsTime) {
  test::TestPlatform t;
  t.host.add_key(ms(10), "a");
  t.host.add_key(ms(10), "b");
  t.host.add_key(ms(30), "c");
  // Just short of 10 ms nothing has arrived. The wait to 20 ms then brings both keys due at 10, in
  // the order they were added, and leaves "c" pending.
  t.host.wait_until(ms(9.99));
  EXPECT_TRUE(t.platform.keys.empty());
  t.host.wait_until(ms(20));
  EXPECT_EQ(t.platform.keys.poll_key(), "a");
  EXPECT_EQ(t.platform.keys.poll_key(), "b");
  EXPECT_EQ(t.host.keys_pending(), 1U);
}

TEST(HeadlessHostTest, EmptyPollsMoveTheClockOnAndWaitsNeverGoBack) {
  test::TestPlatform t;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.platform.keys.poll_key(), "");
  EXPECT_EQ(t.host.now_ns(), 3 * kEmptyPollNs);
  // A target already in the past leaves the clock where it is.
  t.host.wait_until(0);
  EXPECT_EQ(t.host.now_ns(), 3 * kEmptyPollNs);
}

TEST(HeadlessHostTest, CheckpointsRunOnceWhenTheClockReachesOrPassesThem) {
  test::TestPlatform t;
  std::vector<std::string> seen;
  const auto record = [&](std::string name) {
    return [&seen, name](const Screen& screen) {
      seen.push_back(name + "=" + std::to_string(screen.read_pixel(0, 0)));
    };
  };
  t.host.add_checkpoint(ms(5), record("exact"));
  t.host.add_checkpoint(ms(7), record("passed"));
  t.host.add_checkpoint(ms(7), record("same time"));
  t.host.add_checkpoint(ms(50), record("never"));
  t.platform.screen.plot_pixel(0, 0, 4);
  t.host.wait_until(ms(5));
  t.platform.screen.plot_pixel(0, 0, 9);
  // This wait steps over 7 ms, so both checkpoints due then run in the order added and see colour
  // 9. The next wait does not run them again.
  t.host.wait_until(ms(8));
  t.host.wait_until(ms(9));
  EXPECT_EQ(seen, (std::vector<std::string>{"exact=4", "passed=9", "same time=9"}));
}

TEST(HeadlessHostTest, TheTimeLimitStopsTheClockAfterItsCheckpoints) {
  test::TestPlatform t(ms(100));
  bool shot = false;
  t.host.add_checkpoint(ms(100), [&](const Screen&) { shot = true; });
  t.host.wait_until(ms(100));  // reaching the limit is still allowed
  EXPECT_TRUE(shot);
  // Moving on from the limit throws, and the clock stays at 100 ms.
  EXPECT_THROW(t.host.idle(), TimeLimitReached);
  EXPECT_EQ(t.host.now_ns(), ms(100));
}

TEST(HeadlessHostTest, SilenceCutsTheSoundingItemAndDropsLaterOnes) {
  test::TestPlatform t;
  t.host.queue_sound({0, ms(10), 440});
  t.host.queue_sound({ms(10), ms(20), 0});
  t.host.wait_until(ms(4));
  t.host.silence_sound();
  ASSERT_EQ(t.host.sounds().size(), 2U);
  // Silence at 4 ms shortens the first item from 10 ms to 4. The second keeps its place in the
  // list but now ends at its own start.
  EXPECT_EQ(t.host.sounds()[0].end_ns, ms(4));
  EXPECT_EQ(t.host.sounds()[1].end_ns, ms(10));  // never sounded: no length left
}

TEST(HeadlessHostTest, PrintsAreRecordedWithTheirTime) {
  test::TestPlatform t;
  t.platform.open_screen();
  t.host.wait_until(ms(2.5));
  t.platform.text.locate_text(3, 4);
  t.platform.text.set_text_colour(11);
  t.platform.text.print_text("HI", false);
  ASSERT_EQ(t.host.prints().size(), 1U);
  const PrintRecord& print = t.host.prints()[0];
  EXPECT_EQ(print.at_ns, ms(2.5));
  EXPECT_EQ(print.row, 3);
  EXPECT_EQ(print.column, 4);
  EXPECT_EQ(print.colour, 11);
  EXPECT_EQ(print.text, "HI");
  EXPECT_TRUE(t.host.display_open());
}

}  // namespace
}  // namespace framberg
