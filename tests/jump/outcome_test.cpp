/*
 * Checks how a finished jump or a disqualification is shown, scored and passed to the next turn,
 * without running the jump itself. The fixture composes a scene and captures the poses; a test
 * then fills the jump and cup records by hand and queues the keys. One settling call prints the
 * result, takes the keys and updates the records, which the test reads back.
 */
#include "jump/outcome.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/on_off.h"
#include "jump/jump.h"
#include "jump/poses.h"
#include "runtime/key_codes.h"
#include "scene/scene.h"
#include "support/test_game.h"

namespace framberg {
namespace {

const std::string kSpace{kKeySpace};
const std::string kEscape{kKeyEscape};

// The end of a run: its text, the landing image, the keys and what they do to the cup.
class Outcome : public ::testing::Test {
 protected:
  Outcome() {
    t.services.open_screen();
    cup().jumper_name = "CARL";
    cup().jumper_suit_colour = 40;
    reset_jump_state(jump());
    compose_scene(t.services, cup(), t.state.wind, jump(), t.state.scene_images);
    capture_poses(t.services.screen, cup().jumper_suit_colour, cup().bib_colour, t.state.poses);
  }

  // Keys are queued before the settling call, because it takes them before it returns and nothing
  // types meanwhile.
  void type(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) t.services.keys.push(key);
  }

  void settle() { settle_jump(t.services, jump(), cup(), t.state.wind, t.state.poses); }

  // The texts printed since the given print, each with its row and column.
  std::vector<std::string> prints_since(std::size_t first) const {
    std::vector<std::string> texts;
    const auto& prints = t.host.prints();
    for (std::size_t i = first; i < prints.size(); ++i) {
      texts.push_back(std::to_string(prints[i].row) + "," + std::to_string(prints[i].column) + ":" +
                      prints[i].text);
    }
    return texts;
  }

  CupState& cup() { return t.state.cup; }
  JumpState& jump() { return t.state.jump; }

  test::TestGame t;
};

TEST_F(Outcome, TheDistanceShowsRoundedAndSpaceScoresHalfOfIt) {
  jump().offset_x = 287;
  jump().offset_y = 120;
  jump().distance = static_cast<float>(100.0L / 3);
  cup().current_player = 2;
  cup().turns_in_round = 1;
  cup().points = {5, 10};
  // Counting from here leaves out anything printed while the fixture was set up.
  const std::size_t first = t.host.prints().size();
  // Capital R, Escape and x are passed over; only Space accepts the jump.
  type({"R", kEscape, "x", kSpace});
  settle();

  // The text " 33 " fills columns 20 to 23, so the unit follows at 24.
  EXPECT_EQ(prints_since(first), (std::vector<std::string>{"1,20: 33 ", "1,24:m"}));
  EXPECT_EQ(t.services.text.colour(), 15);
  // The landing pose stands at (X + 5, Y + 55).
  const SavedImage& pose = t.state.poses.pose_landing;
  for (int y = 0; y < pose.height; ++y) {
    for (int x = 0; x < pose.width; ++x) {
      EXPECT_EQ(t.services.screen.read_pixel(292 + x, 175 + y),
                pose.pixels[static_cast<std::size_t>(y * pose.width + x)]);
    }
  }
  EXPECT_EQ(cup().points[0], 5);
  // The unrounded distance is halved: 33.33 / 2 = 16.67 scores 17, and 10 + 17 = 27. Halving the
  // shown 33 would give 16.5, which rounds to the even 16 and a total of 26.
  EXPECT_EQ(cup().points[1], 27);
  EXPECT_EQ(cup().current_player, 1);
  EXPECT_EQ(cup().turns_in_round, 2);
  EXPECT_EQ(cup().replay, kOff);
  EXPECT_TRUE(t.services.keys.empty());
}

// 1 m gives 0.5 and scores 0, 3 m gives 1.5 and scores 2, 5 m gives 2.5 and scores 2 again. Player
// and points are set anew in each pass, because settling adds to the total and passes the turn on.
TEST_F(Outcome, HalfMetresRoundToTheEvenPoint) {
  const std::pair<float, float> cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {9, 4}, {0, 0}};
  for (const auto& [metres, points] : cases) {
    cup().current_player = 1;
    cup().points = {0, 0};
    jump().distance = metres;
    type({kSpace});
    settle();
    EXPECT_EQ(cup().points[0], points) << metres;
    EXPECT_EQ(cup().current_player, 2);
  }
}

TEST_F(Outcome, ReplayKeepsTheTurnTheWindAndTheComputersPoint) {
  cup().current_player = 2;
  cup().turns_in_round = 1;
  cup().points = {3, 4};
  t.state.wind.direction = 6;
  t.state.wind.strength = 3;
  jump().cpu_offset = 2;
  jump().distance = 20;
  type({"r"});
  settle();
  EXPECT_EQ(cup().replay, kOn);
  EXPECT_EQ(cup().saved_player, 2);
  EXPECT_EQ(cup().saved_turns, 1);
  EXPECT_EQ(t.state.wind.saved_direction, 6);
  EXPECT_EQ(t.state.wind.saved_strength, 3);
  EXPECT_EQ(jump().saved_cpu_offset, 2);
  EXPECT_EQ(cup().points, (std::array<float, 2>{3, 4}));
  EXPECT_EQ(cup().current_player, 2);
  EXPECT_EQ(cup().turns_in_round, 1);

  // Accepting the replay scores it and ends the replay.
  type({kSpace});
  settle();
  EXPECT_EQ(cup().replay, kOff);
  // The jump record still holds 20 m from the first call, so 4 + 10 = 14.
  EXPECT_EQ(cup().points, (std::array<float, 2>{3, 14}));
  EXPECT_EQ(cup().current_player, 1);
}

TEST_F(Outcome, ADisqualificationScoresNothingAndOffersNoReplay) {
  cup().current_player = 1;
  cup().turns_in_round = 0;
  cup().points = {8, 9};
  const std::size_t first = t.host.prints().size();
  // The r is dropped like Escape, and Space ends the wait. The turn still passes on, with the
  // points untouched.
  type({"r", kEscape, kSpace});
  settle_disqualification(t.services, cup());
  EXPECT_EQ(prints_since(first), (std::vector<std::string>{"1,1:DISQUALIFIED", "1,20: 0 m"}));
  EXPECT_EQ(t.services.text.colour(), 15);
  EXPECT_EQ(cup().points, (std::array<float, 2>{8, 9}));
  EXPECT_EQ(cup().current_player, 2);
  EXPECT_EQ(cup().turns_in_round, 1);
  EXPECT_EQ(cup().replay, kOff);
  EXPECT_TRUE(t.services.keys.empty());
}

}  // namespace
}  // namespace framberg
