#include "jump/outcome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jump/jump.h"
#include "platform/on_off.h"
#include "platform/random.h"
#include "scene/scene.h"
#include "support/test_game.h"

namespace framberg {
namespace {

using testing::ms;

const std::string kSpace = " ";
const std::string kEscape = "\x1b";

// The end of a run: its text, the landing image, the keys and what they do to the cup.
class Outcome : public ::testing::Test {
 protected:
  Outcome() {
    t.platform.open_screen();
    game.cup.jumper_name = "CARL";
    game.cup.jumper_suit_colour = 40;
    reset_jump_state(game.jump);
    compose_scene(game);
    capture_poses(game);
  }

  void type(std::initializer_list<std::string> keys) {
    for (const std::string& key : keys) t.platform.keys.push(key);
  }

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

  testing::TestGame t;
  Game& game = t.game;
};

TEST_F(Outcome, TheDistanceShowsRoundedAndSpaceScoresHalfOfIt) {
  game.jump.offset_x = 287;
  game.jump.offset_y = 120;
  game.jump.distance = static_cast<float>(100.0L / 3);
  game.cup.current_player = 2;
  game.cup.turns_in_round = 1;
  game.cup.points = {5, 10};
  const std::size_t first = t.host.prints().size();
  type({"R", kEscape, "x", kSpace});
  EXPECT_EQ(settle_jump(game), TurnEnd::next_turn);

  EXPECT_EQ(prints_since(first), (std::vector<std::string>{"1,20: 33 ", "1,24:m"}));
  EXPECT_EQ(t.platform.text.colour(), 15);
  // The landing pose stands at (X + 5, Y + 55).
  const SavedImage& pose = game.poses.pose_landing;
  for (int y = 0; y < pose.height; ++y) {
    for (int x = 0; x < pose.width; ++x) {
      EXPECT_EQ(game.platform.screen.read_pixel(292 + x, 175 + y),
                pose.pixels[static_cast<std::size_t>(y * pose.width + x)]);
    }
  }
  EXPECT_EQ(game.cup.points[0], 5);
  EXPECT_EQ(game.cup.points[1], 27);
  EXPECT_EQ(game.cup.current_player, 1);
  EXPECT_EQ(game.cup.turns_in_round, 2);
  EXPECT_EQ(game.cup.replay, kOff);
}

TEST_F(Outcome, HalfMetresRoundToTheEvenPoint) {
  const std::pair<float, float> cases[] = {{1, 0}, {3, 2}, {5, 2}, {7, 4}, {9, 4}, {0, 0}};
  for (const auto& [metres, points] : cases) {
    game.cup.current_player = 1;
    game.cup.points = {0, 0};
    game.jump.distance = metres;
    type({kSpace});
    settle_jump(game);
    EXPECT_EQ(game.cup.points[0], points) << metres;
    EXPECT_EQ(game.cup.current_player, 2);
  }
}

TEST_F(Outcome, ReplayKeepsTheTurnTheWindAndTheComputersPoint) {
  game.cup.current_player = 2;
  game.cup.turns_in_round = 1;
  game.cup.points = {3, 4};
  game.wind.direction = 6;
  game.wind.strength = 3;
  game.jump.cpu_offset = 2;
  game.jump.distance = 20;
  type({"r"});
  EXPECT_EQ(settle_jump(game), TurnEnd::replay_turn);
  EXPECT_EQ(game.cup.replay, kOn);
  EXPECT_EQ(game.cup.saved_player, 2);
  EXPECT_EQ(game.cup.saved_turns, 1);
  EXPECT_EQ(game.wind.saved_direction, 6);
  EXPECT_EQ(game.wind.saved_strength, 3);
  EXPECT_EQ(game.jump.saved_cpu_offset, 2);
  EXPECT_EQ(game.cup.points, (std::array<float, 2>{3, 4}));
  EXPECT_EQ(game.cup.current_player, 2);
  EXPECT_EQ(game.cup.turns_in_round, 1);

  // Accepting the replay scores it and ends the replay.
  type({kSpace});
  EXPECT_EQ(settle_jump(game), TurnEnd::next_turn);
  EXPECT_EQ(game.cup.replay, kOff);
  EXPECT_EQ(game.cup.points, (std::array<float, 2>{3, 14}));
}

TEST_F(Outcome, ADisqualificationScoresNothingAndOffersNoReplay) {
  game.cup.current_player = 1;
  game.cup.turns_in_round = 0;
  game.cup.points = {8, 9};
  const std::size_t first = t.host.prints().size();
  type({"r", kEscape, kSpace});
  EXPECT_EQ(settle_disqualification(game), TurnEnd::next_turn);
  EXPECT_EQ(prints_since(first), (std::vector<std::string>{"1,1:DISQUALIFIED", "1,20: 0 m"}));
  EXPECT_EQ(t.platform.text.colour(), 15);
  EXPECT_EQ(game.cup.points, (std::array<float, 2>{8, 9}));
  EXPECT_EQ(game.cup.current_player, 2);
  EXPECT_EQ(game.cup.turns_in_round, 1);
  EXPECT_EQ(game.cup.replay, kOff);
  EXPECT_TRUE(t.platform.keys.empty());
}

TEST_F(Outcome, TheComputerDrawsItsTakeoffPoint) {
  for (int draw = 0; draw < 50; ++draw) {
    Random next = game.platform.random;
    const float expected = std::nearbyint(next.random_unit() * 4.0L);
    computer_start(game);
    EXPECT_EQ(game.jump.cpu_offset, expected);
    EXPECT_EQ(computer_takeoff_x(game.jump), 43 + expected);
  }
}

TEST_F(Outcome, TheCodeAndTheReplayOverrideTheDraw) {
  game.options.opponent_code = kOn;
  computer_start(game);
  EXPECT_EQ(game.jump.cpu_offset, -4);
  EXPECT_EQ(computer_takeoff_x(game.jump), 39);

  // A replay puts back the saved point; the draw is still taken.
  game.cup.replay = kOn;
  game.jump.saved_cpu_offset = 3;
  const std::uint32_t state = game.platform.random.state();
  computer_start(game);
  EXPECT_EQ(game.jump.cpu_offset, 3);
  EXPECT_NE(game.platform.random.state(), state);
}

TEST_F(Outcome, TheComputersPauseIsAHalfNoteAtTheTempoInForce) {
  game.platform.sound.play_music("mft255p64");
  const std::int64_t start = t.host.now_ns();
  computer_start(game);
  EXPECT_NEAR(t.host.now_ns() - start, ms(484.03), ms(0.01));
}

}  // namespace
}  // namespace framberg
