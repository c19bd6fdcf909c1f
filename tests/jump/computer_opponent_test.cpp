/*
 * Runs the computer's start of a jump on a test game and checks the takeoff offset it leaves in
 * the jump state, the random draw it uses up and the time it takes.
 */
#include "jump/computer_opponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/on_off.h"
#include "runtime/random.h"
#include "support/test_game.h"

namespace framberg {
namespace {

using test::ms;

// Where the computer takes off, drawn at the start of its run.
class ComputerOpponent : public ::testing::Test {
 protected:
  void start() { computer_start(t.services, jump(), t.state.options, t.state.cup); }
  JumpState& jump() { return t.state.jump; }

  test::TestGame t;
};

TEST_F(ComputerOpponent, DrawsItsTakeoffPoint) {
  for (int draw = 0; draw < 50; ++draw) {
    // A copy of the generator foretells the draw without using it up. A draw of 0.6 gives 2.4,
    // rounded to 2, so the takeoff is at 45.
    Random next = t.services.random;
    const float expected = std::nearbyint(next.random_unit() * 4.0L);
    start();
    EXPECT_EQ(jump().cpu_offset, expected);
    EXPECT_EQ(computer_takeoff_x(jump()), 43 + expected);
  }
}

TEST_F(ComputerOpponent, TheCodeAndTheReplayOverrideTheDraw) {
  t.state.options.opponent_code = kOn;
  start();
  EXPECT_EQ(jump().cpu_offset, -4);
  EXPECT_EQ(computer_takeoff_x(jump()), 39);

  // A replay puts back the saved point; the draw is still taken.
  t.state.cup.replay = kOn;
  jump().saved_cpu_offset = 3;
  // The state is noted to show that the generator moves on even when the saved point wins.
  const std::uint32_t state = t.services.random.state();
  start();
  EXPECT_EQ(jump().cpu_offset, 3);
  EXPECT_NE(t.services.random.state(), state);
}

TEST_F(ComputerOpponent, ThePauseIsAHalfNoteAtTheTempoInForce) {
  t.services.sound.play_music("mft255p64");
  // Read after the music call, so only time spent in start counts.
  const std::int64_t start_ns = t.host.now_ns();
  start();
  EXPECT_NEAR(t.host.now_ns() - start_ns, ms(484.03), ms(0.01));
}

}  // namespace
}  // namespace framberg
