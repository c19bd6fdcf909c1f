/*
 * Plays complete jumps through run_jump on a virtual clock and checks how each one ends. A test
 * sets the options and the cup, composes the scene, supplies keys by time, by frame or ahead of
 * the run, and then runs the jump. The jump record tells where things happened, and the recorded
 * sounds tell how the frames were paced, with one pacing rest to a frame.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/on_off.h"
#include "jump/jump.h"
#include "runtime/key_codes.h"
#include "scene/scene.h"
#include "support/frame_keys.h"
#include "support/jump_run.h"

namespace framberg {
namespace {

using test::ms;

const std::string kSpace{kKeySpace};
const std::string kEscape{kKeyEscape};
// A run that waits for a key nobody types ends here instead of spinning for ever.
const std::int64_t kTimeLimit = ms(300'000);

// Whole runs on the virtual clock: the start, the pacing rests and the keys as a player types
// them.
class RunJump : public ::testing::Test {
 protected:
  RunJump() : t(kTimeLimit), ticker(t.host, kTimeLimit, ms(5)) {
    t.services.open_screen();
    t.state.cup.jumper_name = "BERIT";
    t.state.cup.jumper_suit_colour = 32;
  }

  // Needed before each run, as it resets the jump record and draws the scene anew. Tests set the
  // player and replay fields first, so that the scene is composed from them.
  void compose() {
    reset_jump_state(jump());
    compose_scene(t.services, t.state.cup, t.state.wind, jump(), t.state.scene_images);
  }

  // A whole run on the records as they stand.
  JumpEnd jump_once() { return run_jump(test::jump_run(t)); }
  JumpState& jump() { return t.state.jump; }

  // The lengths of the pacing rests queued since the given sound.
  std::vector<std::int64_t> rests_since(std::size_t first_sound) const {
    // The host's sound list grows over a whole test, so a later run passes the list's size at its
    // start to count only its own rests.
    std::vector<std::int64_t> rests;
    const auto& sounds = t.host.sounds();
    for (std::size_t i = first_sound; i < sounds.size(); ++i) {
      if (test::is_pacing_rest(sounds[i])) rests.push_back(sounds[i].end_ns - sounds[i].start_ns);
    }
    return rests;
  }

  test::TestGame t;
  // Declared after the game, because members are built in this order and the ticker's constructor
  // is given the game's host.
  test::Ticker ticker;
};

TEST_F(RunJump, APersonStartsWithSpaceIgnoringEscapeAndRuns287Frames) {
  compose();
  t.host.add_key(ms(5), kEscape);
  t.host.add_key(ms(50), kSpace);
  ASSERT_EQ(jump_once(), JumpEnd::finished);
  const auto& sounds = t.host.sounds();
  ASSERT_FALSE(sounds.empty());
  // The Escape at 5 ms neither ends the wait nor makes a sound; the first sound comes with the
  // Space at 50 ms.
  EXPECT_EQ(sounds.front().start_ns, ms(50));
  const std::vector<std::int64_t> rests = rests_since(0);
  EXPECT_EQ(rests.size(), 287u);
  for (const std::int64_t rest : rests) EXPECT_NEAR(rest, ms(20.597), ms(0.001));
  EXPECT_EQ(jump().offset_x, 287);
}

// The first Space starts the run and the second is left for frame 1, where it ends the jump at X =
// 1.
TEST_F(RunJump, ASpaceTypedAheadOfTheRunDisqualifiesInTheFirstFrame) {
  compose();
  t.host.add_key(ms(1), kSpace);
  t.host.add_key(ms(1), kSpace);
  EXPECT_EQ(jump_once(), JumpEnd::disqualified);
  EXPECT_EQ(jump().offset_x, 1);
}

// X grows by one a frame, so a key typed in frame 40 acts at X = 40. The "a" in frame 30 has no
// effect.
TEST_F(RunJump, TakeoffAndEscapeComeInTheFramesTheyAreTypedIn) {
  compose();
  t.services.keys.push(kSpace);
  ticker.set_action(test::keys_in_frames(t, {{30, "a"}, {40, kSpace}, {120, kEscape}}));
  EXPECT_EQ(jump_once(), JumpEnd::abandoned);
  EXPECT_EQ(jump().takeoff_x, 40);
  EXPECT_EQ(jump().offset_x, 120);
}

TEST_F(RunJump, TheComputerPausesThenTakesOffInsideTheWindow) {
  t.state.options.one_player = 1;
  t.state.cup.current_player = 2;
  std::set<float> takeoffs;
  for (int run = 0; run < 20; ++run) {
    compose();
    const std::size_t first_sound = t.host.sounds().size();
    const std::int64_t start = t.host.now_ns();
    ASSERT_EQ(jump_once(), JumpEnd::finished);
    // Offsets 0 to 4 give take-offs from 43 to 47, and the set below demands that each turns up
    // within the twenty runs.
    EXPECT_EQ(jump().takeoff_x, 43 + jump().cpu_offset);
    takeoffs.insert(jump().takeoff_x);
    // The pause is a half note: at tempo 120 before any run, at 180 after one.
    const SoundItem& pause = t.host.sounds()[first_sound];
    EXPECT_EQ(pause.start_ns, start);
    // A half note is nominally 1000 ms at tempo 120 and 667 ms at 180; the expected lengths are
    // slightly longer.
    EXPECT_NEAR(pause.end_ns - pause.start_ns, run == 0 ? ms(1029.85) : ms(684.85), ms(0.01));
    EXPECT_EQ(rests_since(first_sound).size(), 287u);
  }
  EXPECT_EQ(takeoffs, (std::set<float>{43, 44, 45, 46, 47}));
}

TEST_F(RunJump, TheOpponentCodeMakesTheComputerTakeOffAt39) {
  t.state.options.one_player = 1;
  t.state.options.opponent_code = kOn;
  t.state.cup.current_player = 2;
  for (int run = 0; run < 3; ++run) {
    compose();
    ASSERT_EQ(jump_once(), JumpEnd::finished);
    EXPECT_EQ(jump().takeoff_x, 39);
  }
}

TEST_F(RunJump, EscapeAbandonsAComputerTurn) {
  t.state.options.one_player = 1;
  t.state.cup.current_player = 2;
  compose();
  // The Space in frame 5 does not end the computer's run, which goes on until Escape in frame 60.
  ticker.set_action(test::keys_in_frames(t, {{5, kSpace}, {60, kEscape}}));
  EXPECT_EQ(jump_once(), JumpEnd::abandoned);
  EXPECT_EQ(jump().offset_x, 60);
}

TEST_F(RunJump, AReplayStartsWithoutSpaceAndRunsAtHalfSpeed) {
  compose();
  t.services.keys.push(kSpace);
  ticker.set_action(test::keys_in_frames(t, {{44, kSpace}}));
  ASSERT_EQ(jump_once(), JumpEnd::finished);
  // Kept now, because composing again resets the jump record.
  const float landing = jump().landing_x;

  t.state.cup.replay = kOn;
  compose();
  const std::size_t first_sound = t.host.sounds().size();
  ASSERT_EQ(jump_once(), JumpEnd::finished);
  const std::vector<std::int64_t> rests = rests_since(first_sound);
  EXPECT_EQ(rests.size(), 287u);
  // Twice the usual rest: 2 x 20.597 = 41.194 ms. The frame count stays 287, so only the pace
  // changes.
  for (const std::int64_t rest : rests) EXPECT_NEAR(rest, ms(41.194), ms(0.001));
  EXPECT_EQ(jump().landing_x, landing);
}

}  // namespace
}  // namespace framberg
