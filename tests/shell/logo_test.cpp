#include "shell/logo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/shell_support.h"
#include "support/test_services.h"

namespace framberg::test {
namespace {

// The sound queue's period, in nanoseconds; "p5", "p64" and "p32" at tempo 120 last 240, 18 and
// 37 of them.
constexpr long double kPeriodNs = 2048.0e9L / 1193182.0L;
constexpr std::int64_t kEmptyPoll = kEmptyPollNs;

std::int64_t periods(int n) { return std::llround(n * kPeriodNs); }

// The fans start after "p5" and "p64"; each frame rests "p64" and polls once.
std::int64_t frame_rest_start(int e) { return periods(240 + 18) + e * (periods(18) + kEmptyPoll); }
// Each typed character rests "p32" and polls once before it is printed.
std::int64_t typed_print_time(int k) {
  return frame_rest_start(50) + k * (periods(37) + kEmptyPoll);
}

// Pixels that tell how far the fans have grown after frames 0..e, worked out from the order in
// which each frame's lines and points overwrite each other. The newest tips of the rim-coloured
// doubles hold for every frame; the columns under them only while the lines are no steeper than
// 45 degrees (e <= 20), after which a steep line's last steps run straight down its end column.
void expect_fans_after_frame(const Screen& screen, int e) {
  const auto at = [&screen](int x, int y) { return screen.read_pixel(x, y); };
  // Left panel: the V's point in 42 with untouched panel below it; the fans' tips.
  EXPECT_EQ(at(100, 50 + e), 42);
  EXPECT_EQ(at(100, 51 + e), 44);
  EXPECT_EQ(at(80, 150 - e), 42);
  EXPECT_EQ(at(80, 149 - e), 44);
  EXPECT_EQ(at(120, 150 - e), 42);
  EXPECT_EQ(at(120, 149 - e), 44);
  EXPECT_EQ(at(120, 152), 40);
  EXPECT_EQ(at(100, 151), 40);
  EXPECT_EQ(at(100, 150), 42);
  // Right panel, the same figure upside down.
  EXPECT_EQ(at(195, 150 - e), 42);
  EXPECT_EQ(at(195, 149 - e), 44);
  EXPECT_EQ(at(175, 49 + e), 42);
  EXPECT_EQ(at(215, 50 + e), 42);
  EXPECT_EQ(at(215, 51 + e), 44);
  EXPECT_EQ(at(215, 48), 40);
  EXPECT_EQ(at(195, 49), 40);
  EXPECT_EQ(at(195, 50), 42);
  // The single points mend the left fan's side to 42 all the way up.
  for (int y = 150 - e; y <= 151; ++y) EXPECT_EQ(at(80, y), 42) << y;
  if (e > 20) return;
  for (int y = 49; y <= 49 + e; ++y) EXPECT_EQ(at(100, y), 40) << y;
  for (int y = 151 - e; y <= 151; ++y) EXPECT_EQ(at(195, y), 40) << y;
  // At x = 120 and x = 215 the newest end keeps its 40 and the older ends were mended to 42.
  EXPECT_EQ(at(120, 151 - e), 40);
  EXPECT_EQ(at(215, 49 + e), 40);
  for (int j = 0; j < e; ++j) {
    EXPECT_EQ(at(120, 151 - j), 42) << j;
    EXPECT_EQ(at(215, 49 + j), 42) << j;
  }
}

void expect_plate(const Screen& screen) {
  EXPECT_EQ(screen.read_pixel(54, 44), 4);
  EXPECT_EQ(screen.read_pixel(241, 156), 4);
  EXPECT_EQ(screen.read_pixel(55, 45), 40);
  EXPECT_EQ(screen.read_pixel(148, 100), 40);
  EXPECT_EQ(screen.read_pixel(59, 100), 42);
  EXPECT_EQ(screen.read_pixel(141, 100), 42);
  EXPECT_EQ(screen.read_pixel(154, 100), 42);
  EXPECT_EQ(screen.read_pixel(236, 151), 42);
  EXPECT_EQ(screen.read_pixel(60, 50), 44);
  EXPECT_EQ(screen.read_pixel(235, 150), 44);
  EXPECT_EQ(screen.read_pixel(53, 44), 0);
}

class LogoTest : public ::testing::Test {
 protected:
  void SetUp() override { t.services.open_screen(); }

  std::vector<PrintRecord> typed() const { return t.host.prints(); }

  TestServices t;
};

TEST_F(LogoTest, FansGrowFrameByFrame) {
  std::vector<int> looked;
  for (int e : {0, 1, 9, 20, 30, 49}) {
    t.host.add_checkpoint(frame_rest_start(e) + ms(15), [e, &looked](const Screen& screen) {
      SCOPED_TRACE(e);
      expect_plate(screen);
      expect_fans_after_frame(screen, e);
      looked.push_back(e);
    });
  }
  t.host.add_key(ms(5000), " ");
  show_logo(t.services);
  EXPECT_EQ(looked, (std::vector<int>{0, 1, 9, 20, 30, 49}));
  write_screen_shot_if_asked(t.services.screen, "logo");
}

TEST_F(LogoTest, TypesTheWordOnItsClockAndWaitsForSpace) {
  const std::int64_t space_at = typed_print_time(15) + ms(100);
  std::int64_t at = 0;
  // Other keys, during the fans, the typing and the wait, never end the mark.
  for (const char* key : {"a", "\x1b", "\r", "x", "\x03"}) t.host.add_key(at += ms(300), key);
  t.host.add_key(typed_print_time(15) + ms(50), "5");
  t.host.add_key(space_at, " ");
  show_logo(t.services);
  EXPECT_GE(t.host.now_ns(), space_at);

  const std::vector<PrintRecord> prints = typed();
  const std::string word = "S O F T W A R E";
  ASSERT_EQ(prints.size(), word.size());
  for (std::size_t k = 1; k <= word.size(); ++k) {
    const PrintRecord& print = prints[k - 1];
    EXPECT_EQ(print.text, word.substr(0, k));
    EXPECT_EQ(print.row, 22);
    EXPECT_EQ(print.column, 12);
    EXPECT_EQ(print.colour, 40);
  }
}

TEST_F(LogoTest, RestsBeforeAndBetweenFramesAndCharacters) {
  // Without keys every poll is an empty one.
  t.host.add_key(typed_print_time(15) + ms(1), " ");
  show_logo(t.services);
  const std::vector<PrintRecord> prints = typed();
  ASSERT_EQ(prints.size(), 15u);
  for (int k = 1; k <= 15; ++k) {
    EXPECT_NEAR(static_cast<double>(prints[k - 1].at_ns), static_cast<double>(typed_print_time(k)),
                1000.0)
        << k;
  }
  EXPECT_NEAR(static_cast<double>(frame_rest_start(0)), 442.84e6, 0.01e6);
  EXPECT_NEAR(static_cast<double>(periods(18)), 30.90e6, 0.01e6);
  EXPECT_NEAR(static_cast<double>(periods(37)), 63.51e6, 0.01e6);
}

TEST_F(LogoTest, SpaceAfterTheFirstFrameEndsTheMarkAtOnce) {
  t.host.add_key(0, " ");
  show_logo(t.services);
  EXPECT_NEAR(static_cast<double>(t.host.now_ns()), static_cast<double>(periods(240 + 18 + 18)),
              1000.0);
  EXPECT_TRUE(t.host.prints().empty());
  expect_plate(t.services.screen);
  expect_fans_after_frame(t.services.screen, 0);
}

TEST_F(LogoTest, SpaceDuringTheTypingEndsTheMarkBeforeTheWordIsComplete) {
  t.host.add_key(typed_print_time(3) + ms(20), " ");
  show_logo(t.services);
  const std::vector<PrintRecord> prints = typed();
  ASSERT_EQ(prints.size(), 3u);
  EXPECT_EQ(prints.back().text, "S O");
  EXPECT_LT(t.host.now_ns(), typed_print_time(4));
  expect_fans_after_frame(t.services.screen, 49);
}

}  // namespace
}  // namespace framberg::test
