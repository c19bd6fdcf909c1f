#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace framberg {
namespace {

using testing::ms;

TEST(HeadlessHostTest, AKeyArrivesWhenTheClockReachesItsTime) {
  testing::TestGame game;
  game.host.add_key(ms(10), "a");
  game.host.add_key(ms(10), "b");
  game.host.add_key(ms(30), "c");
  game.host.wait_until(ms(9.99));
  EXPECT_TRUE(game.platform.keys.empty());
  game.host.wait_until(ms(20));
  EXPECT_EQ(game.platform.keys.poll_key(), "a");
  EXPECT_EQ(game.platform.keys.poll_key(), "b");
  EXPECT_EQ(game.host.keys_pending(), 1U);
}

TEST(HeadlessHostTest, EmptyPollsMoveTheClockOnAndWaitsNeverGoBack) {
  testing::TestGame game;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game.platform.keys.poll_key(), "");
  EXPECT_EQ(game.host.now_ns(), 3 * kEmptyPollNs);
  game.host.wait_until(0);
  EXPECT_EQ(game.host.now_ns(), 3 * kEmptyPollNs);
}

TEST(HeadlessHostTest, CheckpointsRunOnceWhenTheClockReachesOrPassesThem) {
  testing::TestGame game;
  std::vector<std::string> seen;
  const auto record = [&](std::string name) {
    return [&seen, name](const Screen& screen) {
      seen.push_back(name + "=" + std::to_string(screen.read_pixel(0, 0)));
    };
  };
  game.host.add_checkpoint(ms(5), record("exact"));
  game.host.add_checkpoint(ms(7), record("passed"));
  game.host.add_checkpoint(ms(7), record("same time"));
  game.host.add_checkpoint(ms(50), record("never"));
  game.platform.screen.plot_pixel(0, 0, 4);
  game.host.wait_until(ms(5));
  game.platform.screen.plot_pixel(0, 0, 9);
  game.host.wait_until(ms(8));
  game.host.wait_until(ms(9));
  EXPECT_EQ(seen, (std::vector<std::string>{"exact=4", "passed=9", "same time=9"}));
}

TEST(HeadlessHostTest, TheTimeLimitStopsTheClockAfterItsCheckpoints) {
  testing::TestGame game(ms(100));
  bool shot = false;
  game.host.add_checkpoint(ms(100), [&](const Screen&) { shot = true; });
  game.host.wait_until(ms(100));  // reaching the limit is still allowed
  EXPECT_TRUE(shot);
  EXPECT_THROW(game.host.idle(), TimeLimitReached);
  EXPECT_EQ(game.host.now_ns(), ms(100));
}

TEST(HeadlessHostTest, SilenceCutsTheSoundingItemAndDropsLaterOnes) {
  testing::TestGame game;
  game.host.queue_sound({0, ms(10), 440});
  game.host.queue_sound({ms(10), ms(20), 0});
  game.host.wait_until(ms(4));
  game.host.silence_sound();
  ASSERT_EQ(game.host.sounds().size(), 2U);
  EXPECT_EQ(game.host.sounds()[0].end_ns, ms(4));
  EXPECT_EQ(game.host.sounds()[1].end_ns, ms(10));  // never sounded: no length left
}

TEST(HeadlessHostTest, PrintsAreRecordedWithTheirTime) {
  testing::TestGame game;
  game.platform.open_screen();
  game.host.wait_until(ms(2.5));
  game.platform.text.locate_text(3, 4);
  game.platform.text.set_text_colour(11);
  game.platform.text.print_text("HI", false);
  ASSERT_EQ(game.host.prints().size(), 1U);
  const PrintRecord& print = game.host.prints()[0];
  EXPECT_EQ(print.at_ns, ms(2.5));
  EXPECT_EQ(print.row, 3);
  EXPECT_EQ(print.column, 4);
  EXPECT_EQ(print.colour, 11);
  EXPECT_EQ(print.text, "HI");
  EXPECT_TRUE(game.host.display_open());
}

}  // namespace
}  // namespace framberg
